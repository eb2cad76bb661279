/*
 * Changes a vassal's kind in its record and in the occupant code of its cell together, so that the
 * map and the table agree.
 */
#include "rules/KindChange.h"

#include "state/RuleTables.h"

namespace seneschal {

bool kindChangeFits(const GameState& game, int v, int newKind) {
    // The index is tested first because the next lines read the record's arrays with it.
    if (v < 0 || v >= kRecords || newKind < kDuke || newKind > kWizard) return false;
    const VassalTable& t = game.vassals;
    return t.row[v] >= 0 && t.row[v] < game.mapRows && t.col[v] >= 0 && t.col[v] < game.mapCols;
}

bool changeVassalKind(GameState& game, int house, int v, int newKind) {
    if (!kindChangeFits(game, v, newKind)) return false;
    VassalTable& t = game.vassals;
    t.kind[v] = static_cast<int16_t>(newKind);
    game.occupantAt(t.row[v], t.col[v]) = static_cast<int16_t>(occupantCode(house, newKind));
    return true;
}

}  // namespace seneschal
