// The game's numbers: every stored field is a 16-bit signed integer. Arithmetic
// is done in int and stored back saturated, so a treasury or a strength never
// wraps around.
#pragma once

#include <algorithm>
#include <cstdint>

namespace seneschal {

[[nodiscard]] constexpr int16_t sat16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// Integer division and remainder of the rules truncate toward zero (DIV, MOD).
// A true modulo is used where the result must fall inside the map.
[[nodiscard]] constexpr int wrapIndex(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace seneschal
