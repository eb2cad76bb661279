// Sets of the map's cells as bits, a word for each column (bit r for row r):
// the year's fields and the computer houses' looks over the map take a whole
// column's cells at a time.
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "state/MapCell.h"

namespace seneschal {

using CellColumns = std::array<uint64_t, kMaxMapCols>;

[[nodiscard]] inline bool hasCell(const CellColumns& cells, MapCell cell) {
    return (cells[cell.col] >> cell.row & 1U) != 0;
}

inline void addCell(CellColumns& cells, MapCell cell) {
    cells[cell.col] |= uint64_t{1} << cell.row;
}

// The cells of a column and the cells a step above and below them, across
// the map's top and bottom edges.
[[nodiscard]] inline uint64_t withRowsBeside(uint64_t cells, int rows) {
    const uint64_t all = rows >= 64 ? ~uint64_t{0} : (uint64_t{1} << rows) - 1;
    const uint64_t below = (cells << 1) | (cells >> (rows - 1));
    const uint64_t above = (cells >> 1) | (cells << (rows - 1));
    return (cells | below | above) & all;
}

// The cells of the map whose square of one step round them (as findInSquare
// walks it, across the edges) holds a cell of the set in (out apart from in).
inline void cellsBeside(const GameState& game, const CellColumns& in, CellColumns& out) {
    const int rows = game.mapRows;
    const int cols = game.mapCols;
    for (int c = 0; c < cols; ++c) {
        const int left = c == 0 ? cols - 1 : c - 1;
        const int right = c + 1 == cols ? 0 : c + 1;
        out[c] = withRowsBeside(in[left] | in[c] | in[right], rows);
    }
}

}  // namespace seneschal
