#include "year/Ways.h"

#include <algorithm>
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

int stepCost(const GameState& game, MapCell to, int digit) {
    const bool diagonal = dirRowStep[digit] != 0 && dirColStep[digit] != 0;
    return kParts * wayCost[game.terrainAt(to.row, to.col)] + (diagonal ? 1 : 0);
}

MapCell cellAt(int index) {
    return {index % kMapStride, index / kMapStride};
}

// What a cell is to a search for vassal s.
enum class Passage { closed, open, endOnly };

Passage passage(const GameState& game, int s, MapCell cell, int targetIndex, OwnVassals own) {
    const int code = game.occupantAt(cell.row, cell.col);
    const int owner = ownerOf(code);
    const int house = game.vassals.house[s];
    if (owner == house && kindOf(code) != kNoVassal) {
        return own == OwnVassals::open && terrainMoveChance[game.terrainAt(cell.row, cell.col)] > 0
                   ? Passage::open
                   : Passage::closed;
    }
    if (!mayEnter(game, s, cell)) return Passage::closed;
    if (kindOf(code) == kNoVassal || owner == house) return Passage::open;
    // Another house's vassal: a vassal goes round it unless it was sent against it.
    if (targetIndex == kNoCell) return Passage::endOnly;
    return cellIndex(cell.row, cell.col) == targetIndex ? Passage::endOnly : Passage::closed;
}

// The heap of open cells, the least estimate first; among equal estimates the
// one that has less still to go (the greater cost so far), then the lower cell.
bool before(const WaySearch& w, int a, int b) {
    if (w.estimate[a] != w.estimate[b]) return w.estimate[a] < w.estimate[b];
    if (w.cost[a] != w.cost[b]) return w.cost[a] > w.cost[b];
    return a < b;
}

void siftUp(WaySearch& w, int i) {
    const int cell = w.heap[i];
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (!before(w, cell, w.heap[parent])) break;
        w.heap[i] = w.heap[parent];
        w.place[w.heap[i]] = static_cast<int16_t>(i);
        i = parent;
    }
    w.heap[i] = static_cast<int16_t>(cell);
    w.place[cell] = static_cast<int16_t>(i);
}

void siftDown(WaySearch& w, int i) {
    const int cell = w.heap[i];
    for (;;) {
        int child = 2 * i + 1;
        if (child >= w.heapSize) break;
        if (child + 1 < w.heapSize && before(w, w.heap[child + 1], w.heap[child])) ++child;
        if (!before(w, w.heap[child], cell)) break;
        w.heap[i] = w.heap[child];
        w.place[w.heap[i]] = static_cast<int16_t>(i);
        i = child;
    }
    w.heap[i] = static_cast<int16_t>(cell);
    w.place[cell] = static_cast<int16_t>(i);
}

int popCheapest(WaySearch& w) {
    const int cell = w.heap[0];
    --w.heapSize;
    if (w.heapSize > 0) {
        w.heap[0] = w.heap[w.heapSize];
        siftDown(w, 0);
    }
    return cell;
}

// A new way to the cell at cost, from previous: kept when it is the first or
// the cheapest found, with the estimate of what is still to go.
void offer(WaySearch& w, int cell, int cost, int previous, int stillToGo) {
    const uint32_t found = 2 * w.round;
    if (w.mark[cell] >= found) {
        if (w.mark[cell] == found + 1 || cost >= w.cost[cell]) return;
        w.cost[cell] = cost;
        w.previous[cell] = static_cast<int16_t>(previous);
        w.estimate[cell] = cost + stillToGo;
        siftUp(w, w.place[cell]);
        return;
    }
    w.mark[cell] = found;
    w.cost[cell] = cost;
    w.previous[cell] = static_cast<int16_t>(previous);
    w.estimate[cell] = cost + stillToGo;
    w.heap[w.heapSize] = static_cast<int16_t>(cell);
    siftUp(w, w.heapSize++);
}

void beginSearch(WaySearch& w, int start) {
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
    if (far <= kWayReach) return target;
    return wrapCell(game, from.row + dr * kWayReach / far, from.col + dc * kWayReach / far);
}

// Where a search from s may look: the cells within kWayReach of its start.
bool withinReach(const GameState& game, MapCell start, MapCell cell) {
    return mapDistance(game, start, cell) <= kWayReach;
}

}  // namespace

bool mayEnter(const GameState& game, int s, MapCell cell) {
    const int house = game.vassals.house[s];
    const int code = game.occupantAt(cell.row, cell.col);
    const int owner = ownerOf(code);
    const int terrain = game.terrainAt(cell.row, cell.col);
    if (terrainMoveChance[terrain] <= 0) return false;
    if (owner == house) return kindOf(code) == kNoVassal;
    if (owner != 0 && allied(game, house, owner)) return false;
    if (owner != 0 && walledTerrain(terrain)) return siegeSupports(game, s, cell);
    return true;
}

int findWay(const GameState& game, WaySearch& w, int s, MapCell farTarget, OwnVassals own,
            int budget, std::span<int16_t> route) {
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[s], t.col[s]};
    const MapCell target = withinSearch(game, here, farTarget);
    const int start = cellIndex(here.row, here.col);
    const int goal = cellIndex(target.row, target.col);
    if (start == goal) return 0;
    beginSearch(w, start);
    // The settled cell nearest the target, where the way goes when it cannot reach it.
    int nearest = start;
    int nearestDistance = mapDistance(game, here, target);
    while (w.heapSize > 0) {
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
        }
        // A cell held by another house's vassal ends a way; it leads nowhere on.
        if (cell != start && kindOf(game.occupant[cell]) != kNoVassal &&
            ownerOf(game.occupant[cell]) != t.house[s]) {
            continue;
        }
        for (int digit = 1; digit <= 9; ++digit) {
            if (digit == 5) continue;
            const MapCell next = neighbourOf(game, at, dirRowStep[digit], dirColStep[digit]);
            const int n = cellIndex(next.row, next.col);
            if (w.mark[n] == 2 * w.round + 1 || !withinReach(game, here, next)) continue;
            if (passage(game, s, next, goal, own) == Passage::closed) continue;
            const int cost = w.cost[cell] + stepCost(game, next, digit);
            if (cost > kParts * budget + kParts - 1) continue;
            offer(w, n, cost, cell, kParts * kCheapestWayStep * mapDistance(game, next, target));
        }
    }
    return nearest == start ? 0 : traceRoute(w, start, nearest, route);
}

void findReach(const GameState& game, WaySearch& w, int s, int budget) {
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[s], t.col[s]};
    const int start = cellIndex(here.row, here.col);
    beginSearch(w, start);
    while (w.heapSize > 0) {
        const int cell = popCheapest(w);
        ++w.mark[cell];
        if (cell != start && kindOf(game.occupant[cell]) != kNoVassal &&
            ownerOf(game.occupant[cell]) != t.house[s]) {
            continue;
        }
        const MapCell at = cellAt(cell);
        for (int digit = 1; digit <= 9; ++digit) {
            if (digit == 5) continue;
            const MapCell next = neighbourOf(game, at, dirRowStep[digit], dirColStep[digit]);
            const int n = cellIndex(next.row, next.col);
            if (w.mark[n] == 2 * w.round + 1) continue;
            const int cost = w.cost[cell] + stepCost(game, next, digit);
            if (cost > kParts * budget + kParts - 1 || !withinReach(game, here, next)) continue;
            if (passage(game, s, next, kNoCell, OwnVassals::open) == Passage::closed) continue;
            offer(w, n, cost, cell, 0);
        }
    }
}

}  // namespace seneschal
