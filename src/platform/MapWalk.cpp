/*
 * Turns the gap between the waiting cursor and a chosen cell into keypad digits, one key a step,
 * once both ends are known to lie in the view.
 */
#include "platform/MapWalk.h"

#include <cstdlib>

namespace seneschal {

size_t walkKeys(const CommandWait& wait, int row, int col, WalkKeys& keys) {
    const auto inView = [&](int r, int c) {
        return r >= 1 && r <= wait.viewRows && c >= 1 && c <= wait.viewCols;
    };
    if (!inView(row, col) || !inView(wait.cursorRow, wait.cursorCol)) return 0;
    // The keypad's digits by the step they take: [row step + 1][column step + 1].
    constexpr uint8_t kDigitOfStep[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    int down = row - wait.cursorRow;
    int right = col - wait.cursorCol;
    size_t count = 0;
    // From (5, 5) to (3, 6), down is -2 and right 1: '9' first, then '8'.
    while ((down != 0 || right != 0) && count < keys.size()) {
        const int dr = down > 0 ? 1 : (down < 0 ? -1 : 0);
        const int dc = right > 0 ? 1 : (right < 0 ? -1 : 0);
        keys[count++] = kDigitOfStep[dr + 1][dc + 1];
        down -= dr;
        right -= dc;
    }
    return count;
}

}  // namespace seneschal
