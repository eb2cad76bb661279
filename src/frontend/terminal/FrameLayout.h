// Where the 40 x 25 page and the frame around it stand in a terminal: centred,
// with a frame of one row above and below and two columns at each side (a
// terminal cell is about twice as tall as it is wide).
#pragma once

#include "platform/TextDisplay.h"

namespace seneschal {

inline constexpr int kFrameRows = 1;
inline constexpr int kFrameCols = 2;
inline constexpr int kNeededRows = kScreenRows + 2 * kFrameRows;
inline constexpr int kNeededCols = kScreenCols + 2 * kFrameCols;

struct FrameLayout {
    bool fits = false;
    int frameTop = 0;  // 0-based terminal row and column of the frame's corner
    int frameLeft = 0;

    // The terminal cell of the page's row and column (both from 1).
    [[nodiscard]] int rowOf(int pageRow) const { return frameTop + kFrameRows + pageRow - 1; }
    [[nodiscard]] int colOf(int pageCol) const { return frameLeft + kFrameCols + pageCol - 1; }
};

[[nodiscard]] constexpr FrameLayout layoutFor(int terminalRows, int terminalCols) {
    FrameLayout layout;
    layout.fits = terminalRows >= kNeededRows && terminalCols >= kNeededCols;
    if (layout.fits) {
        layout.frameTop = (terminalRows - kNeededRows) / 2;
        layout.frameLeft = (terminalCols - kNeededCols) / 2;
    }
    return layout;
}

// The page the display shows, kept to its pages whatever the number says.
[[nodiscard]] inline int shownPageOf(const TextDisplay& display) {
    const int p = display.shownPage();
    return p >= 0 && p < kDisplayPages ? p : 0;
}

}  // namespace seneschal
