#include "screen/MapView.h"

#include "state/Numbers.h"

namespace seneschal {

MapCell wrapCell(const GameState& game, int row, int col) {
    return {wrapIndex(row, game.mapRows), wrapIndex(col, game.mapCols)};
}
void cursorToMap(Phase&) {}
void computeVisibility(Phase&) {}
void drawMapRow(Phase&, int) {}
void drawMap(Phase&) {}
void moveCursor(Phase&, int) {}

}  // namespace seneschal
