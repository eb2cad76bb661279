// The ways vassals walk: the cheapest by what the steps cost on average
// (wayCost), through the cells the vassal may enter, found with fixed storage.
// Movement walks them; the computer houses look at them before they give orders.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "state/GameState.h"
#include "state/MapCell.h"
#include "year/Neighbours.h"

namespace seneschal {

// How a way treats cells where vassals of the walker's own house stand: as
// ground to pass (they may move on before it gets there), or closed.
enum class OwnVassals { open, closed };

// The storage of one search at a time, kept in the year's working state.
struct WaySearch {
    // The cost of the cheapest way found to the cell, in 32nds of wayCost (a
    // diagonal step one 32nd more, so that the straightest of equal ways wins).
    std::array<int32_t, kMapCells> cost{};
    std::array<int16_t, kMapCells> previous{};  // the cell before it on that way; -1 at the start
    // 2 x round: found this search; + 1: settled (and in findWay, found closed).
    std::array<uint32_t, kMapCells> mark{};
    // The cells still open, the first to settle first, each as its key: the
    // estimate (the cost plus the least cost still to go), then the greater
    // cost, then the lower cell, packed into one number so that the least key
    // comes first (Ways.cpp).
    std::array<uint64_t, kMapCells> heap{};
    std::array<int16_t, kMapCells> place{};  // a cell's place in the heap
    int heapSize = 0;
    uint32_t round = 0;
    // The cells next to each cell, for the steps.
    Neighbours neighbours;
};

// Whether vassal s may step onto the cell now: not a cell of ground no one
// crosses, nor one where a vassal of its house or an ally stands, nor an ally's
// land, nor another house's walls unless it is a siege engine or one of its
// house stands beside them.
[[nodiscard]] bool mayEnter(const GameState& game, int s, MapCell cell);

// The way of vassal s toward its target: its first cells (at most route.size())
// go into route, and their number is returned. Another house's vassal closes
// its cell to the way unless it stands on the target (the vassal is sent
// against it). A target farther than kWayReach is walked toward by way of the
// cell kWayReach away on the straight line to it. When no way reaches the
// target within kWayReach of the vassal, the way leads to the cell nearest the
// target it can reach. Ways costing more than budget (tenths of a point) are
// not followed. 0: the vassal is at its target or has no cell nearer to go to.
int findWay(const GameState& game, WaySearch& search, int s, MapCell target, OwnVassals own,
            int budget, std::span<int16_t> route);

}  // namespace seneschal
