/*
 * Scans the wrapped 3 x 3 block of the occupant layer, stopping at the first match.
 */
#include "state/MapCell.h"

namespace seneschal {

bool houseVassalNear(const GameState& game, int house, int row, int col, int highestKind) {
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            const int code = game.occupantAt(w.row, w.col);
            const int kind = kindOf(code);
            // Code 300, house 3's land without a vassal, has kind 0 and fails; 301 can match.
            if (ownerOf(code) == house && kind >= 1 && kind <= highestKind) return true;
        }
    }
    return false;
}

}  // namespace seneschal
