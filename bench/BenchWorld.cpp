/*
 * Lays the world out by plain arithmetic on rows and columns, with no random choice here, so
 * benchmark runs ask for the same terrain, owners and vassals. Ownership runs in six vertical
 * strips of ten columns.
 */
#include "BenchWorld.h"

#include "state/NewWorld.h"
#include "state/RuleTables.h"

namespace seneschal::bench {

namespace {}  // namespace

GameState crowdedWorld() {
    static constexpr std::string_view names[] = {"Anjou", "Blois",  "Champagne",
                                                 "Dreux", "Evreux", "Foix"};
    GameState g = emptyWorld(40, 60, names, 5000, 4);
    for (int c = 0; c < 60; ++c) {
        for (int r = 0; r < 40; ++r) {
            g.terrainAt(r, c) = static_cast<int16_t>((r * 7 + c * 3) % 5 == 0 ? kForest : kClear);
            g.occupantAt(r, c) = static_cast<int16_t>(occupantCode(1 + (c / 10), 0));
        }
    }
    // 290 vassals: every second cell of rows 0, 2, 4 ... until the table is full;
    // the first 50 are dukes on mountains.
    int placed = 0;
    // A row takes 30 vassals, so 290 fill rows 0 to 16 and row 18 up to column 38.
    for (int r = 0; r < 40 && placed < 290; r += 2) {
        for (int c = 0; c < 60 && placed < 290; c += 2) {
            const int house = 1 + (c / 10);
            const int kind = placed < 50 ? kDuke : 3 + placed % 3;
            if (kind == kDuke) g.terrainAt(r, c) = kMountain;
            (void)placeVassal(g, house, kind, r, c);
            ++placed;
        }
    }
    return g;
}

}  // namespace seneschal::bench
