#include "support/YearWorld.h"

#include <array>

#include "state/MapCell.h"
#include "state/NewWorld.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/Treasury.h"

namespace seneschal {

namespace {

// The kinds of the recruits, in turn for each house: mostly soldiers that take
// land and fight, a few archers, siege engines and caravans, and one wizard.
constexpr std::array<int16_t, 16> kRecruitKinds{
    kKnight, kYeoman, kArcher,  kYeoman, kKnight, kYeoman, kSiege,  kYeoman,
    kKnight, kYeoman, kCaravan, kYeoman, kKnight, kArcher, kWizard, kYeoman,
};

// Ground a recruit may stand on: passable, and not what key A refuses.
bool recruitGround(int terrain) {
    return terrainMoveChance[terrain] > 0 && terrain != kStream && terrain != kMountain &&
           terrain != kMarsh && terrain != kFire;
}

int vassalCount(const GameState& game) {
    int n = 0;
    for (int s = game.houseCount + 1; s < kRecords; ++s) n += game.vassals.kind[s] != kNoVassal;
    return n;
}

bool findDuke(const GameState& game, int house, MapCell& duke) {
    const VassalTable& t = game.vassals;
    for (int s = game.houseCount + 1; s < kRecords; ++s) {
        if (t.kind[s] == kDuke && t.house[s] == house) {
            duke = {t.row[s], t.col[s]};
            return true;
        }
    }
    return false;
}

// The free cell nearest the duke that the house may take, the first in
// row-major order of the nearest; false when there is none.
bool nearestFreeCell(const GameState& game, int house, MapCell duke, MapCell& found) {
    int nearest = kMapCells;
    for (int r = 0; r < game.mapRows; ++r) {
        for (int c = 0; c < game.mapCols; ++c) {
            const int code = game.occupantAt(r, c);
            const int owner = ownerOf(code);
            if (kindOf(code) != kNoVassal || (owner != 0 && owner != house) ||
                !recruitGround(game.terrainAt(r, c)))
                continue;
            const int d = mapDistance(game, duke, {r, c});
            if (d < nearest) {
                nearest = d;
                found = {r, c};
            }
        }
    }
    return nearest < kMapCells;
}

void settleAccounts(GameState& game) {
    for (int h = 1; h <= game.houseCount; ++h) {
        const HouseCount n = countHouse(game, h);
        game.houseStrength[h] = sat16(n.strength);
        game.fief[h] = sat16(n.fief);
        game.houseTotal[h] = sat16(totalOf(n, game.ducats[h]));
    }
}

}  // namespace

void makeFullYearWorld(uint32_t seed, GameState& game) {
    makeNewWorld({seed, kMaxHouses, kMaxMapRows, kMaxMapCols, 4, 0}, game);
    std::array<MapCell, kHouseSlots> dukes{};
    std::array<int, kHouseSlots> recruits{};
    std::array<bool, kHouseSlots> full{};
    for (int h = 1; h <= game.houseCount; ++h) full[h] = !findDuke(game, h, dukes[h]);
    int vassals = vassalCount(game);
    for (bool placed = true; placed && vassals < kFullWorldVassals;) {
        placed = false;
        for (int h = 1; h <= game.houseCount && vassals < kFullWorldVassals; ++h) {
            MapCell cell{};
            if (full[h] || !nearestFreeCell(game, h, dukes[h], cell)) {
                full[h] = true;
                continue;
            }
            const int kind = kRecruitKinds[recruits[h]++ % kRecruitKinds.size()];
            if (placeVassal(game, h, kind, cell.row, cell.col) == 0) return;
            ++vassals;
            placed = true;
        }
    }
    settleAccounts(game);
}

}  // namespace seneschal
