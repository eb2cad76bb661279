#include "year/Ways.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/CellSquare.h"
#include "year/Meetings.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

constexpr int kNoCell = -1;

// A search counts in parts of wayCost, so that among ways of equal cost the
// one with the fewest diagonal steps (the straightest) is the cheapest: a
// diagonal step costs one part more, and no way within reach has as many
// diagonal steps as a tenth of a point has parts.
constexpr int kParts = 32;

// The most a step costs in parts of wayCost.
constexpr int kDearestStep = kParts * *std::max_element(wayCost.begin(), wayCost.end()) + 1;

// An open cell's key in the heap: its estimate, then the greater cost so far
// (the way with less still to go), then the lower cell, the least key first.
// A cheapest way never passes a cell twice, and every cell it passes lies in
// the square of kWayReach round its start, so its cost fits the key's bits.
constexpr int kCellBits = 12;
constexpr int kCostBits = 23;
constexpr uint64_t kCostCeiling = (uint64_t{1} << kCostBits) - 1;
static_assert(kMapCells <= (1 << kCellBits));
static_assert(static_cast<uint64_t>((2 * kWayReach + 1) * (2 * kWayReach + 1)) * kDearestStep <=
              kCostCeiling);

uint64_t keyOf(int cell, int cost, int estimate) {
    return (static_cast<uint64_t>(estimate) << (kCostBits + kCellBits)) |
           ((kCostCeiling - static_cast<uint64_t>(cost)) << kCellBits) |
           static_cast<uint64_t>(cell);
}

int cellOf(uint64_t key) {
    return static_cast<int>(key & ((uint64_t{1} << kCellBits) - 1));
}

int64_t estimateOf(uint64_t key) {
    return static_cast<int64_t>(key >> (kCostBits + kCellBits));
}

// The estimate of the way still to go, for each cell of distance from the target.
constexpr int kPartsPerCellToGo = kParts * kCheapestWayStep;

// Whether no step onto ground that can be crossed costs less than the estimate
// counts for it: then the estimate never falls by more than a step costs.
constexpr bool noStepBelowEstimate() {
    for (const int cost : wayCost) {
        if (cost != 0 && cost < kCheapestWayStep) return false;
    }
    return true;
}
static_assert(noStepBelowEstimate());

// Whether each of the eight steps (in the order of kStepDigits) is diagonal.
constexpr std::array<bool, 8> kDiagonal{true, false, true, false, false, true, false, true};

MapCell cellAt(int index) {
    return {index % kMapStride, index / kMapStride};
}

// What one search knows of the vassal it searches for.
struct Walker {
    const GameState& game;
    int s;
    int house;
    OwnVassals own;
    int goal;  // the cell it is sent to; kNoCell for none
    // Whether the owner of land (0..kMaxHouses) is the walker's ally.
    std::array<bool, kHouseSlots> ally;
};

Walker walkerFor(const GameState& game, int s, OwnVassals own, int goal) {
    Walker w{game, s, game.vassals.house[s], own, goal, {}};
    for (int h = 1; h <= kMaxHouses; ++h) w.ally[h] = allied(game, w.house, h);
    return w;
}

bool allyOf(const Walker& w, int owner) {
    return owner >= 1 && owner <= kMaxHouses && w.ally[owner];
}

// mayEnter's rule for vassal s of the house on the cell (by index), asking
// isAlly(owner) whether another house's land is an ally's.
template <typename IsAlly>
bool enterable(const GameState& game, int s, int house, int cell, IsAlly isAlly) {
    const int code = game.occupant[cell];
    const int owner = ownerOf(code);
    const int terrain = game.terrain[cell];
    if (terrainMoveChance[terrain] <= 0) return false;
    if (owner == house) return kindOf(code) == kNoVassal;
    if (owner != 0 && isAlly(owner)) return false;
    if (owner != 0 && walledTerrain(terrain)) return siegeSupports(game, s, cellAt(cell));
    return true;
}

// Whether a search may take the cell: a vassal of the walker's own house
// closes it unless own vassals are passed, another house's vassal unless the
// walker is sent against it (or is sent nowhere, and looks for places to
// attack).
[[gnu::always_inline]] inline bool passable(const Walker& w, int cell) {
    const GameState& game = w.game;
    const int code = game.occupant[cell];
    const int owner = ownerOf(code);
    if (owner == w.house && kindOf(code) != kNoVassal) {
        return w.own == OwnVassals::open && terrainMoveChance[game.terrain[cell]] > 0;
    }
    if (!enterable(game, w.s, w.house, cell, [&](int other) { return allyOf(w, other); }))
        return false;
    if (kindOf(code) == kNoVassal || owner == w.house) return true;
    return w.goal == kNoCell || cell == w.goal;
}

// The heap is a four-way one: a search puts in several cells for each it
// takes out, and a shallower heap lets them in with fewer moves.
constexpr int kHeapWays = 4;

void siftUp(WaySearch& w, int i) {
    const uint64_t key = w.heap[i];
    while (i > 0) {
        const int parent = (i - 1) / kHeapWays;
        if (key >= w.heap[parent]) break;
        w.heap[i] = w.heap[parent];
        w.place[cellOf(w.heap[i])] = static_cast<int16_t>(i);
        i = parent;
    }
    w.heap[i] = key;
    w.place[cellOf(key)] = static_cast<int16_t>(i);
}

void siftDown(WaySearch& w, int i) {
    const uint64_t key = w.heap[i];
    for (;;) {
        const int first = kHeapWays * i + 1;
        if (first >= w.heapSize) break;
        const int end = std::min(first + kHeapWays, w.heapSize);
        int child = first;
        for (int c = first + 1; c < end; ++c) {
            if (w.heap[c] < w.heap[child]) child = c;
        }
        if (w.heap[child] >= key) break;
        w.heap[i] = w.heap[child];
        w.place[cellOf(w.heap[i])] = static_cast<int16_t>(i);
        i = child;
    }
    w.heap[i] = key;
    w.place[cellOf(key)] = static_cast<int16_t>(i);
}

int popCheapest(WaySearch& w) {
    const int cell = cellOf(w.heap[0]);
    --w.heapSize;
    if (w.heapSize > 0) {
        w.heap[0] = w.heap[w.heapSize];
        siftDown(w, 0);
    }
    return cell;
}

// A new way to the cell at cost, from previous: kept when it is the first or
// the cheapest found, with the estimate of what is still to go.
[[gnu::always_inline]] inline void offer(WaySearch& w, int cell, int cost, int previous,
                                         int stillToGo) {
    const uint32_t found = 2 * w.round;
    if (w.mark[cell] >= found) {
        if (w.mark[cell] == found + 1 || cost >= w.cost[cell]) return;
        w.cost[cell] = cost;
        w.previous[cell] = static_cast<int16_t>(previous);
        const int at = w.place[cell];
        w.heap[at] = keyOf(cell, cost, cost + stillToGo);
        siftUp(w, at);
        return;
    }
    w.mark[cell] = found;
    w.cost[cell] = cost;
    w.previous[cell] = static_cast<int16_t>(previous);
    w.heap[w.heapSize] = keyOf(cell, cost, cost + stillToGo);
    siftUp(w, w.heapSize++);
}

void beginSearch(const GameState& game, WaySearch& w, int start) {
    w.neighbours.fit(game);
    ++w.round;
    if (w.round >= 0x7FFFFFFFU) {
        // After two thousand million searches the marks start again from nothing.
        w.mark.fill(0);
        w.round = 1;
    }
    w.heapSize = 0;
    offer(w, start, 0, kNoCell, 0);
}

// The cells of the way that ends at end, from the first step on, into route.
int traceRoute(const WaySearch& w, int start, int end, std::span<int16_t> route) {
    int length = 0;
    for (int c = end; c != start && c != kNoCell; c = w.previous[c]) ++length;
    const int kept = std::min<int>(length, static_cast<int>(route.size()));
    int i = length;
    for (int c = end; c != start && c != kNoCell; c = w.previous[c]) {
        --i;
        if (i < kept) route[i] = static_cast<int16_t>(c);
    }
    return kept;
}

// The shortest way from a to b along one axis of the wrapping map.
int towards(int from, int to, int size) {
    int d = to - from;
    if (2 * d > size) d -= size;
    if (2 * d < -size) d += size;
    return d;
}

// A target beyond the search's reach is walked toward by way of the cell
// kWayReach away on the straight line to it.
MapCell withinSearch(const GameState& game, MapCell from, MapCell target) {
    const int dr = towards(from.row, target.row, game.mapRows);
    const int dc = towards(from.col, target.col, game.mapCols);
    const int far = std::max(std::abs(dr), std::abs(dc));
    if (far <= kWayReach) return wrapCell(game, target.row, target.col);
    return wrapCell(game, from.row + dr * kWayReach / far, from.col + dc * kWayReach / far);
}

// How far apart two rows (or columns) are across the map's edges, as
// mapDistance counts them.
int axisDistance(int a, int b, int size) {
    const int d = std::abs(a - b);
    return std::min(d, size - d);
}

// The distances from the target of a cell's eight neighbours, in the order of
// kStepDigits: from the distances of the three rows and three columns round it.
std::array<int, 8> stepDistances(const GameState& game, MapCell cell, MapCell target) {
    const int rows = game.mapRows;
    const int cols = game.mapCols;
    const std::array<int, 3> row{
        axisDistance(cell.row == 0 ? rows - 1 : cell.row - 1, target.row, rows),
        axisDistance(cell.row, target.row, rows),
        axisDistance(cell.row + 1 == rows ? 0 : cell.row + 1, target.row, rows)};
    const std::array<int, 3> col{
        axisDistance(cell.col == 0 ? cols - 1 : cell.col - 1, target.col, cols),
        axisDistance(cell.col, target.col, cols),
        axisDistance(cell.col + 1 == cols ? 0 : cell.col + 1, target.col, cols)};
    std::array<int, 8> away{};
    for (int k = 0; k < 8; ++k) {
        const int digit = kStepDigits[k];
        away[k] = std::max(row[dirRowStep[digit] + 1], col[dirColStep[digit] + 1]);
    }
    return away;
}

// Where a search from s may look: the cells within kWayReach of its start.
bool withinReach(const GameState& game, MapCell start, MapCell cell) {
    return mapDistance(game, start, cell) <= kWayReach;
}

// What the way of king's steps straight toward the target costs (diagonal
// steps while it is off both axes), when the walker may take it within the
// search's reach and the limit; -1 otherwise. The cheapest way costs no more.
int straightWayCost(const GameState& game, const Walker& walker, MapCell here, MapCell target,
                    int limit) {
    int dr = towards(here.row, target.row, game.mapRows);
    int dc = towards(here.col, target.col, game.mapCols);
    MapCell cell = here;
    int cost = 0;
    while (dr != 0 || dc != 0) {
        const int rowStep = dr > 0 ? 1 : dr < 0 ? -1 : 0;
        const int colStep = dc > 0 ? 1 : dc < 0 ? -1 : 0;
        cell = neighbourOf(game, cell, rowStep, colStep);
        const int n = cellIndex(cell.row, cell.col);
        if (!withinReach(game, here, cell) || !passable(walker, n)) return -1;
        cost += kParts * wayCost[game.terrain[n]] + (rowStep != 0 && colStep != 0 ? 1 : 0);
        if (cost > limit) return -1;
        dr -= rowStep;
        dc -= colStep;
    }
    return cost;
}

}  // namespace

bool mayEnter(const GameState& game, int s, MapCell cell) {
    const int house = game.vassals.house[s];
    return enterable(game, s, house, cellIndex(cell.row, cell.col),
                     [&](int owner) { return allied(game, house, owner); });
}

int findWay(const GameState& game, WaySearch& w, int s, MapCell farTarget, OwnVassals own,
            int budget, std::span<int16_t> route) {
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[s], t.col[s]};
    const MapCell target = withinSearch(game, here, farTarget);
    const int start = cellIndex(here.row, here.col);
    const int goal = cellIndex(target.row, target.col);
    if (start == goal) return 0;
    const Walker walker = walkerFor(game, s, own, goal);
    const int limit = kParts * budget + kParts - 1;
    // The settled cell nearest the target, where the way goes when it cannot reach it.
    int nearest = start;
    int nearestDistance = mapDistance(game, here, target);
    // A target the walker may not enter is never reached: once a settled cell
    // stands beside it, no cell settled later can be nearer, and the way to
    // that cell is already what a search of everything within reach would give.
    const bool targetShut = !passable(walker, goal);
    if (targetShut && nearestDistance <= 1) return 0;
    // A way that could settle only after a way known to reach the target
    // need not be kept: the straight one's cost bounds the estimates that
    // matter (estimates never fall along a way, and the target's is its cost).
    const int straight = targetShut ? -1 : straightWayCost(game, walker, here, target, limit);
    const int64_t bound = straight < 0 ? INT64_MAX : straight;
    beginSearch(game, w, start);
    while (w.heapSize > 0) {
        // No step costs less than the estimate counts for it, so the cells
        // settle in order of their estimates. Once these pass the limit by
        // more than the estimate from a cell nearer than the nearest so far,
        // no cell within the limit that is nearer is left to settle.
        if (estimateOf(w.heap[0]) > limit + int64_t{kPartsPerCellToGo} * (nearestDistance - 1)) {
            break;
        }
        const int cell = popCheapest(w);
        ++w.mark[cell];
        if (cell == goal) {
            nearest = cell;
            break;
        }
        const MapCell at = cellAt(cell);
        const int distance = mapDistance(game, at, target);
        if (distance < nearestDistance) {
            nearest = cell;
            nearestDistance = distance;
            if (targetShut && distance <= 1) break;
        }
        // A cell held by another house's vassal ends a way; it leads nowhere on.
        if (cell != start && kindOf(game.occupant[cell]) != kNoVassal &&
            ownerOf(game.occupant[cell]) != walker.house) {
            continue;
        }
        const uint32_t found = 2 * w.round;
        const uint32_t settled = found + 1;
        const int costHere = w.cost[cell];
        const auto& steps = w.neighbours.of[cell];
        const std::array<int, 8> away = stepDistances(game, at, target);
        for (int k = 0; k < 8; ++k) {
            const int n = steps[k];
            const uint32_t mark = w.mark[n];
            if (mark == settled) continue;
            const int cost = costHere + kParts * wayCost[game.terrain[n]] + (kDiagonal[k] ? 1 : 0);
            if (cost > limit) continue;
            const int toGo = kPartsPerCellToGo * away[k];
            if (cost + toGo > bound) continue;
            // A cell found before was found open; one found closed is marked
            // settled, never to be asked again in this search.
            if (mark != found) {
                if (!withinReach(game, here, cellAt(n)) || !passable(walker, n)) {
                    w.mark[n] = settled;
                    continue;
                }
            } else if (cost >= w.cost[n]) {
                continue;
            }
            offer(w, n, cost, cell, toGo);
        }
    }
    return nearest == start ? 0 : traceRoute(w, start, nearest, route);
}

}  // namespace seneschal
