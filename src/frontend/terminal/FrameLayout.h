// Where the 40 x 25 page and the frame around it stand in a terminal: centred,
// with a frame of one row above and below and two columns at each side (a
// terminal cell is about twice as tall as it is wide) where the terminal has
// room for it. Without room for the frame, the page stands alone; a terminal
// of 24 rows shows 24 of its 25 rows, those in use.
#pragma once

#include "platform/TextDisplay.h"

namespace seneschal {

inline constexpr int kFrameRows = 1;
inline constexpr int kFrameCols = 2;
inline constexpr int kNeededRows = kScreenRows + 2 * kFrameRows;  // for the frame
inline constexpr int kNeededCols = kScreenCols + 2 * kFrameCols;
// The least a terminal must have for the page alone: its columns, and all its
// rows but one.
inline constexpr int kLeastRows = kScreenRows - 1;
inline constexpr int kLeastCols = kScreenCols;

struct FrameLayout {
    bool fits = false;
    bool framed = false;          // the frame is drawn round the page
    int frameTop = 0;             // 0-based terminal row and column of the frame's corner
    int frameLeft = 0;            // (of the page's own corner when there is no frame)
    int shownRows = kScreenRows;  // the page's rows the terminal shows
    int firstRow = 1;             // the page's row shown at the top

    // The terminal cell of the page's row and column (both from 1).
    [[nodiscard]] int rowOf(int pageRow) const {
        return frameTop + (framed ? kFrameRows : 0) + pageRow - firstRow;
    }
    [[nodiscard]] int colOf(int pageCol) const {
        return frameLeft + (framed ? kFrameCols : 0) + pageCol - 1;
    }
    [[nodiscard]] bool rowShown(int pageRow) const {
        return pageRow >= firstRow && pageRow < firstRow + shownRows;
    }
};

[[nodiscard]] constexpr FrameLayout layoutFor(int terminalRows, int terminalCols) {
    FrameLayout layout;
    if (terminalRows >= kNeededRows && terminalCols >= kNeededCols) {
        layout.fits = layout.framed = true;
        layout.frameTop = (terminalRows - kNeededRows) / 2;
        layout.frameLeft = (terminalCols - kNeededCols) / 2;
    } else if (terminalRows >= kLeastRows && terminalCols >= kLeastCols) {
        layout.fits = true;
        layout.shownRows = terminalRows >= kScreenRows ? kScreenRows : kLeastRows;
        layout.frameTop = (terminalRows - layout.shownRows) / 2;
        layout.frameLeft = (terminalCols - kScreenCols) / 2;
    }
    return layout;
}

// The page the display shows, kept to its pages whatever the number says.
[[nodiscard]] inline int shownPageOf(const TextDisplay& display) {
    const int p = display.shownPage();
    return p >= 0 && p < kDisplayPages ? p : 0;
}

}  // namespace seneschal
