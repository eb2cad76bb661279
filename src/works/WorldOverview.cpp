#include "works/WorldOverview.h"

#include <algorithm>

#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Close-up entries: two rows under the overview, two entries a row.
constexpr int kCloseUpRow = 22;
constexpr int kCloseUpCol = 4;
constexpr int kCloseUpWidth = 15;

struct BlockHouses {
    int land = 0;    // whose land colours the block
    int letter = 0;  // whose initial marks it
};

// The four cells of the block at (r, c), r and c even, in visiting order and
// without wrapping: cells beyond an odd-sized map's edge add nothing. Once a
// seen, unforested vassal of the current house has marked the block, nothing
// after it changes the block.
BlockHouses visitBlock(const Phase& phase, int r, int c) {
    const GameState& game = phase.game;
    const int h = phase.turn.currentHouse;
    BlockHouses b;
    for (int i = 0; i < 4; ++i) {
        const int mr = r + i / 2;
        const int mc = c + i % 2;
        if (mr >= game.mapRows || mc >= game.mapCols) continue;
        if (phase.turn.visibilityAt(mr, mc) == kUnseen || b.letter == h) continue;
        const int code = game.occupantAt(mr, mc);
        b.land = ownerOf(code);
        if (game.terrainAt(mr, mc) != kForest && kindOf(code) > 0) b.letter = b.land;
    }
    return b;
}

// Every block of 2 x 2 map cells as one cell of page 0, written straight into
// display memory: the land house as background, the letter house's initial.
void drawOverview(Phase& phase) {
    const GameState& game = phase.game;
    uint8_t* page = phase.io.display.page(0);
    const int rows = std::min<int>(game.mapRows, kMaxMapRows);
    const int cols = std::min<int>(game.mapCols, kMaxMapCols);
    for (int r = 0; r < rows; r += 2) {
        for (int c = 0; c < cols; c += 2) {
            const BlockHouses b = visitBlock(phase, r, c);
            // Offset 40 r + c is the cell at screen row r / 2 + 1, column c / 2 + 1.
            const int at = kMapStride * r + c;
            page[at + 1] = attribute(kBlack, b.land & 7);
            if (b.letter > 0 && b.letter < kHouseSlots) {
                page[at] = static_cast<uint8_t>(game.houseName[b.letter].initial());
            }
        }
    }
}

// The terrain of one cell of the close-up and, seen closely or one of the
// house's own, its vassal's kind, each in its own colour.
void writeCloseUpCell(Phase& phase, int dr, int dc) {
    const GameState& game = phase.game;
    const MapCell cell = wrapCell(game, phase.turn.cursorMapRow + dr, phase.turn.cursorMapCol + dc);
    locate(phase, kCloseUpRow + dr, kCloseUpCol + kCloseUpWidth * dc);
    const int level = phase.turn.visibilityAt(cell.row, cell.col);
    if (level == kUnseen) return;
    const int terrain = game.terrainAt(cell.row, cell.col);
    const bool known = knownTerrain(terrain);
    setColours(phase, known ? terrainBrightColour(terrain) : kLightGrey, kBlack);
    print(phase, known ? terrainName[terrain] : "?");
    print(phase, " ");
    const int code = game.occupantAt(cell.row, cell.col);
    const int owner = ownerOf(code);
    const int kind = kindOf(code);
    setColours(phase, brightColour(owner), kBlack);
    if (level > kSeen || owner == phase.turn.currentHouse) {
        print(phase, knownKind(kind) ? kindNameOf(kind) : "?");
    }
}

}  // namespace

void showWorldOverview(Phase& phase) {
    setColours(phase, kBlack, kLightGrey);
    clearScreen(phase);
    drawOverview(phase);
    for (int dr = 0; dr <= 1; ++dr) {
        for (int dc = 0; dc <= 1; ++dc) writeCloseUpCell(phase, dr, dc);
    }
    locate(phase, phase.turn.cursorMapRow / 2 + 1, phase.turn.cursorMapCol / 2 + 1);
    (void)phase.io.keyboard.readKey();
    clearScreen(phase);
    drawMap(phase);
}

}  // namespace seneschal
