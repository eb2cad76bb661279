// The phase's own working state for the house whose turn it is. It starts at
// zero, is set up afresh for each house and is never handed on.
#pragma once

#include <cstdint>

#include "state/GameState.h"
#include "state/SightLayer.h"

namespace seneschal {

struct TurnState {
    int16_t currentHouse = 0;
    uint8_t key = 0;  // the last key read
    int16_t currentVassal = 0;
    int16_t nobleCommands = 0;
    bool showInitials = false;
    int16_t cursorRow = 0;  // screen position inside the map view, 1..20
    int16_t cursorCol = 0;  // 1..40
    int16_t cursorMapRow = 0;
    int16_t cursorMapCol = 0;
    int16_t viewRow = 0;  // the map cell shown at screen row 1, column 1
    int16_t viewCol = 0;
    int16_t workCode = 0;
    bool workAllowed = false;
    int16_t cellTerrain = 0;
    SightLayer visibility{};  // the current house's

    [[nodiscard]] int8_t& visibilityAt(int row, int col) { return visibility[cellIndex(row, col)]; }
    [[nodiscard]] int8_t visibilityAt(int row, int col) const {
        return visibility[cellIndex(row, col)];
    }
};

}  // namespace seneschal
