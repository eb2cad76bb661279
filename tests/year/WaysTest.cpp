// The way search against a plain one: on worlds played for a few years, and on
// the crowded full world, every vassal's way to cells round it (its own
// house's vassals passed or closed, targets it may not enter, targets beyond
// the search's reach) is the way a search of every cell within reach finds,
// by the rules Ways.h gives, with no shortcut: whatever the search skips to
// be quick must never change a way.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Random.h"
#include "state/NewWorld.h"
#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "support/YearWorld.h"
#include "year/CellSquare.h"
#include "year/Neighbours.h"
#include "year/Vassals.h"
#include "year/Ways.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

constexpr int kParts = 32;

int towards(int from, int to, int size) {
    int d = to - from;
    if (2 * d > size) d -= size;
    if (2 * d < -size) d += size;
    return d;
}

// What the plain search knows of its walker and target.
struct Plain {
    const GameState& game;
    int s;
    int house;
    OwnVassals own;
    MapCell here;
    MapCell target;
    int goal;
};

bool mayTake(const Plain& p, MapCell cell) {
    const int code = p.game.occupantAt(cell.row, cell.col);
    const bool vassal = kindOf(code) != kNoVassal;
    if (vassal && ownerOf(code) == p.house) {
        return p.own == OwnVassals::open &&
               terrainMoveChance[p.game.terrainAt(cell.row, cell.col)] > 0;
    }
    if (!mayEnter(p.game, p.s, cell)) return false;
    return !vassal || cellIndex(cell.row, cell.col) == p.goal;
}

// Every cell within reach settled in order of (estimate, greater cost, lower
// cell); the way to the target, or else to the settled cell nearest it (the
// first such found).
std::vector<int> plainWay(const GameState& game, int s, MapCell far, OwnVassals own, int budget) {
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[s], t.col[s]};
    const int dr = towards(here.row, far.row, game.mapRows);
    const int dc = towards(here.col, far.col, game.mapCols);
    const int reach = std::max(std::abs(dr), std::abs(dc));
    const MapCell target = reach <= kWayReach ? far
                                              : wrapCell(game, here.row + dr * kWayReach / reach,
                                                         here.col + dc * kWayReach / reach);
    const int start = cellIndex(here.row, here.col);
    const Plain p{game, s, t.house[s], own, here, target, cellIndex(target.row, target.col)};
    if (start == p.goal) return {};
    const int limit = kParts * budget + kParts - 1;
    std::vector<int> cost(kMapCells, -1);
    std::vector<int> previous(kMapCells, -1);
    std::vector<bool> settled(kMapCells, false);
    using Key = std::tuple<int, int, int>;  // estimate, -cost, cell
    std::priority_queue<Key, std::vector<Key>, std::greater<>> open;
    cost[start] = 0;
    open.emplace(0, 0, start);
    int nearest = start;
    int nearestDistance = mapDistance(game, here, target);
    while (!open.empty()) {
        const auto [estimate, negCost, cell] = open.top();
        open.pop();
        if (settled[cell] || -negCost != cost[cell]) continue;
        settled[cell] = true;
        const MapCell at{cell % kMapStride, cell / kMapStride};
        if (cell == p.goal) {
            nearest = cell;
            break;
        }
        if (mapDistance(game, at, target) < nearestDistance) {
            nearest = cell;
            nearestDistance = mapDistance(game, at, target);
        }
        const int code = game.occupant[cell];
        if (cell != start && kindOf(code) != kNoVassal && ownerOf(code) != p.house) continue;
        for (const int digit : kStepDigits) {
            const MapCell next = neighbourOf(game, at, dirRowStep[digit], dirColStep[digit]);
            const int n = cellIndex(next.row, next.col);
            if (settled[n]) continue;
            const bool diagonal = dirRowStep[digit] != 0 && dirColStep[digit] != 0;
            const int c = cost[cell] + kParts * wayCost[game.terrain[n]] + (diagonal ? 1 : 0);
            if (c > limit || mapDistance(game, here, next) > kWayReach || !mayTake(p, next)) {
                continue;
            }
            if (cost[n] >= 0 && c >= cost[n]) continue;
            cost[n] = c;
            previous[n] = cell;
            open.emplace(c + kParts * kCheapestWayStep * mapDistance(game, next, target), -c, n);
        }
    }
    std::vector<int> way;
    for (int c = nearest; c != start; c = previous[c]) way.insert(way.begin(), c);
    if (way.size() > kRouteLength) way.resize(kRouteLength);
    return way;
}

struct Tally {
    int searches = 0;
    int reached = 0;  // ways that end at their target
};

// Every vassal of the state to cells round it, by both ways of treating its
// own house's vassals; the first difference is reported.
void compareWays(const GameState& game, Random& random, Tally& tally, const std::string& where) {
    auto search = std::make_unique<WaySearch>();
    const VassalTable& t = game.vassals;
    for (int s = game.houseCount + 1; s < kRecords; ++s) {
        if (t.kind[s] == kNoVassal) continue;
        const int allowance = kWayCostPerPoint * moveAllowance[t.kind[s]];
        for (int k = 0; k < 4; ++k) {
            // Cells near and far, the square round it, and its neighbours'.
            const int spread = k == 0 ? 1 : k == 1 ? 4 : k == 2 ? 9 : 16;
            const auto side = static_cast<float>(2 * spread + 1);
            const int row = t.row[s] + static_cast<int>(random.draw() * side) - spread;
            const int col = t.col[s] + static_cast<int>(random.draw() * side) - spread;
            const MapCell target = wrapCell(game, row, col);
            for (const OwnVassals own : {OwnVassals::open, OwnVassals::closed}) {
                const int budget = k == 3 ? allowance : 2 * allowance;
                std::array<int16_t, kRouteLength> route{};
                const int n = findWay(game, *search, s, target, own, budget, route);
                const std::vector<int> plain = plainWay(game, s, target, own, budget);
                ++tally.searches;
                if (n > 0 && route[n - 1] == cellIndex(target.row, target.col)) ++tally.reached;
                const std::vector<int> found(route.begin(), route.begin() + n);
                ASSERT_EQ(found, plain)
                    << where << ": vassal " << s << " at " << t.row[s] << "," << t.col[s] << " to "
                    << target.row << "," << target.col
                    << (own == OwnVassals::open ? ", own vassals passed" : ", own vassals closed");
            }
        }
    }
}

TEST(Ways, EveryWayIsTheOneASearchOfEverythingWithinReachFinds) {
    Tally tally;
    Random random;
    random.seed(5);
    {
        auto full = std::make_unique<GameState>();
        makeFullYearWorld(7, *full);
        compareWays(*full, random, tally, "full world");
    }
    struct World {
        uint32_t seed;
        int houses;
        int rows;
        int cols;
        int difficulty;
    };
    const std::array<World, 4> worlds{{
        {3, 6, 40, 60, 4},
        {4, 4, 25, 40, 3},
        {5, 3, 12, 20, 4},
        {6, 2, 5, 7, 3},
    }};
    for (const World& w : worlds) {
        auto start = std::make_unique<GameState>();
        makeNewWorld({w.seed, w.houses, w.rows, w.cols, w.difficulty, 0}, *start);
        YearRig rig(*start, w.seed);
        for (int year = 1; year <= 8; ++year) {
            rig.work->gameYear = year;
            playYear(rig.year);
            if (year % 4 != 0) continue;
            compareWays(*rig.game, random, tally,
                        std::to_string(w.rows) + " x " + std::to_string(w.cols) + ", year " +
                            std::to_string(year));
            if (HasFatalFailure()) return;
        }
    }
    // Both kinds of way were tried: those that reach their target and those
    // that only come as near as they can.
    EXPECT_GT(tally.reached, tally.searches / 10);
    EXPECT_LT(tally.reached, tally.searches);
}

}  // namespace
}  // namespace seneschal::test
