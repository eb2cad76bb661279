#include "year/Intel.h"

#include <algorithm>
#include <bit>

#include "rules/SightRules.h"
#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/CellColumns.h"
#include "year/CellSquare.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

// What a house's vassal seen from afar is taken to be worth: the average of
// its house's, from the strength its table shows and the vassals it counts.
int averageWorth(const GameState& game, int house) {
    int count = 0;
    const VassalTable& t = game.vassals;
    forEachVassal(game, house, [&](int v) {
        if (t.kind[v] >= kDuke && t.kind[v] <= kArcher) ++count;
    });
    return std::max(1, game.houseStrength[house] / std::max(1, count));
}

// Each enemy seen adds its worth to the threat of the cells within
// kThreatRange of it: what a noble or a holding standing there would face.
void weighThreats(const GameState& game, HouseView& view) {
    view.threat.fill(0);
    for (int i = 0; i < view.enemyCount; ++i) {
        const SeenVassal& e = view.enemies[i];
        forEachInSquare(game, {e.row, e.col}, kThreatRange, [&](MapCell cell) {
            int16_t& t = view.threat[cellIndex(cell.row, cell.col)];
            t = static_cast<int16_t>(std::min(32000, t + e.worth));
        });
    }
}

// Looks over the map as the house sees it, a cell at a time: marks the cells
// it knows it cannot cross (ground no one crosses, or an ally's land), and of
// the others the land it could take (all but its own land that it sees); and
// lists the enemy vassals it sees, in the order of the cells.
void lookOverMap(const GameState& game, HouseView& view, CellColumns& landToTake) {
    std::array<uint8_t, kHouseSlots> ally{};
    std::array<bool, kHouseSlots> enemy{};
    std::array<int16_t, kHouseSlots> average{};
    for (int h = 1; h <= kMaxHouses; ++h) {
        ally[h] = h != view.house && allied(game, view.house, h) ? 1 : 0;
        enemy[h] = enemyOf(game, view.house, h);
    }
    for (int h = 1; h <= housesInPlay(game); ++h) {
        average[h] = static_cast<int16_t>(averageWorth(game, h));
    }
    view.open.fill(0);
    for (auto& land : view.seenLand) land.fill(0);
    view.unseen.fill(0);
    view.enemyCount = 0;
    view.enemyAt.fill(0);
    for (int c = 0; c < game.mapCols; ++c) {
        uint64_t open = 0;
        uint64_t own = 0;
        for (int r = 0; r < game.mapRows; ++r) {
            const int i = cellIndex(r, c);
            const int sight = view.sight[i];
            if (sight == 0) {
                open |= uint64_t{1} << r;
                view.unseen[c] |= uint64_t{1} << r;
                continue;
            }
            const int code = game.occupant[i];
            const int owner = ownerOf(code);
            // Far off, a vassal in forest is hidden, and any other shows its house alone.
            if (kindOf(code) != kNoVassal && owner >= 1 && owner <= kMaxHouses && enemy[owner] &&
                (sight != kSeen || game.terrain[i] != kForest) && view.enemyCount < kRecords) {
                SeenVassal& e = view.enemies[view.enemyCount];
                e = {static_cast<int16_t>(r), static_cast<int16_t>(c), static_cast<int16_t>(owner),
                     0, average[owner]};
                if (sight == kSeenClose) {
                    e.kind = static_cast<int16_t>(kindOf(code));
                    e.worth = static_cast<int16_t>(worthOf(game, e.kind));
                }
                view.enemyAt[i] = static_cast<int16_t>(++view.enemyCount);
            }
            if (terrainMoveChance[game.terrain[i]] <= 0) continue;
            const bool allyLand = owner >= 1 && owner <= kMaxHouses && ally[owner] != 0;
            if (!allyLand) open |= uint64_t{1} << r;
            if (owner == view.house) own |= uint64_t{1} << r;
            if (owner >= 0 && owner <= kMaxHouses) view.seenLand[owner][c] |= uint64_t{1} << r;
        }
        view.open[c] = open;
        landToTake[c] = open & ~own;
    }
}

static_assert(kMaxMapCols <= 64);

void spread(const GameState& game, const HouseView& view, std::array<int16_t, kMapCells>& field,
            CellColumns& reached) {
    const int rows = game.mapRows;
    const int cols = game.mapCols;
    if (rows < 1 || cols < 1) return;
    CellColumns ring = reached;
    CellColumns next{};
    // The columns that hold cells of the ring, as bits: only they and the
    // columns beside them can hold cells of the next.
    uint64_t ringColumns = 0;
    for (int c = 0; c < cols; ++c) ringColumns |= uint64_t{ring[c] != 0} << c;
    for (int16_t steps = 1;; ++steps) {
        const uint64_t columns = withRowsBeside(ringColumns, cols);
        uint64_t nextColumns = 0;
        for (uint64_t todo = columns; todo != 0; todo &= todo - 1) {
            const int c = std::countr_zero(todo);
            const int left = c == 0 ? cols - 1 : c - 1;
            const int right = c + 1 == cols ? 0 : c + 1;
            const uint64_t around = withRowsBeside(ring[left] | ring[c] | ring[right], rows);
            next[c] = around & view.open[c] & ~reached[c];
            nextColumns |= uint64_t{next[c] != 0} << c;
        }
        if (nextColumns == 0) return;
        for (uint64_t todo = columns; todo != 0; todo &= todo - 1) {
            const int c = std::countr_zero(todo);
            reached[c] |= next[c];
            for (uint64_t cells = next[c]; cells != 0; cells &= cells - 1) {
                field[cellIndex(std::countr_zero(cells), c)] = steps;
            }
            ring[c] = next[c];
        }
        ringColumns = nextColumns;
    }
}

// The field of steps from the sources, far where it reaches nowhere.
void spreadFrom(const GameState& game, const HouseView& view, std::array<int16_t, kMapCells>& field,
                const CellColumns& sources) {
    field.fill(kFar);
    CellColumns reached = sources;
    for (int c = 0; c < game.mapCols; ++c) {
        for (uint64_t cells = reached[c]; cells != 0; cells &= cells - 1) {
            field[cellIndex(std::countr_zero(cells), c)] = 0;
        }
    }
    spread(game, view, field, reached);
}

}  // namespace

void markFront(const GameState& game, int enemy, HouseView& view) {
    if (enemy <= 0 || enemy >= kHouseSlots) {
        view.front.fill(kFar);
        return;
    }
    spreadFrom(game, view, view.front, view.seenLand[enemy]);
}

void surveyHouse(const GameState& game, int house, HouseView& view) {
    view.house = house;
    fillHouseSight(game, house, view.sight);
    CellColumns landToTake{};
    lookOverMap(game, view, landToTake);
    weighThreats(game, view);
    spreadFrom(game, view, view.frontier, landToTake);
}

}  // namespace seneschal
