// The eight neighbours of every cell of the map, wrapped across its edges as
// neighbourOf wraps them, in the order of the digits 1 to 9 (5 left out). The
// year's searches step from each cell many times: they look the neighbours up
// here instead of wrapping each step afresh. The table is made again whenever
// it is asked for a map of another size.
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "state/RuleTables.h"
#include "year/CellSquare.h"

namespace seneschal {

// The digits of the eight steps, in the order the searches take them.
inline constexpr std::array<int, 8> kStepDigits{1, 2, 3, 4, 6, 7, 8, 9};

struct Neighbours {
    int rows = 0;
    int cols = 0;
    // By cell index: the index of its neighbour in each of the eight steps.
    std::array<std::array<int16_t, 8>, kMapCells> of{};

    // Makes the table for the game's map unless it was made for a map of that size.
    void fit(const GameState& game) {
        if (rows == game.mapRows && cols == game.mapCols) return;
        rows = game.mapRows;
        cols = game.mapCols;
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
                auto& steps = of[cellIndex(r, c)];
                for (int k = 0; k < 8; ++k) {
                    const int digit = kStepDigits[k];
                    const MapCell n =
                        neighbourOf(game, {r, c}, dirRowStep[digit], dirColStep[digit]);
                    steps[k] = static_cast<int16_t>(cellIndex(n.row, n.col));
                }
            }
        }
    }
};

}  // namespace seneschal
