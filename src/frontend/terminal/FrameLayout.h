// Where the 40 x 25 page and the frame around it stand in a terminal: centred,
// with a frame of one row above and below and two columns at each side (a
// terminal cell is about twice as tall as it is wide) where the terminal has
// room for it. Without room for the frame, the page stands at the left with
// the frame's lines beside it where there are columns enough for them, or
// alone; a terminal of 24 rows shows 24 of its 25 rows, those in use.
//
// A cell of the page takes two terminal columns where the terminal has room
// for them and for the frame's lines (in the frame or beside the page), so
// that the page has the shape of a 40-column screen (40 cells across 80
// columns, about as wide as 25 rows are tall), and one column elsewhere
// (an 80 x 24 terminal window among them), or when the player asks for
// narrow cells. Wide cells asked for are kept, with the lines in the
// window's title where there is no room for them.
#pragma once

#include "platform/TextDisplay.h"

namespace seneschal {

inline constexpr int kFrameRows = 1;
inline constexpr int kFrameCols = 2;
inline constexpr int kWideCellCols = 2;

// How wide a page cell is drawn: as wide as the terminal allows, or as asked.
enum class CellWidth { automatic, wide, narrow };

// The rows and columns a terminal needs for the page, with or without the
// frame, in cells of cellCols columns.
[[nodiscard]] constexpr int neededRows(bool framed) {
    return kScreenRows + (framed ? 2 * kFrameRows : 0);
}
[[nodiscard]] constexpr int neededCols(bool framed, int cellCols) {
    return kScreenCols * cellCols + (framed ? 2 * kFrameCols : 0);
}
// The least a terminal must have for the page alone: its columns, and all its
// rows but one.
inline constexpr int kLeastRows = kScreenRows - 1;
// The frame's lines beside the page: a gap, and at least this many columns.
inline constexpr int kSideGap = 2;
inline constexpr int kLeastSideCols = 24;

struct FrameLayout {
    bool fits = false;
    bool framed = false;          // the frame is drawn round the page
    int cellCols = 1;             // terminal columns per page cell
    int frameTop = 0;             // 0-based terminal row and column of the frame's corner
    int frameLeft = 0;            // (of the page's own corner when there is no frame)
    int shownRows = kScreenRows;  // the page's rows the terminal shows
    int firstRow = 1;             // the page's row shown at the top
    // Without the frame, its lines beside the page: from this 0-based column,
    // this many columns wide; none when sideCols is 0.
    int sideLeft = 0;
    int sideCols = 0;

    // The terminal cell of the page's row and column (both from 1); the first
    // column of a wide cell.
    [[nodiscard]] int rowOf(int pageRow) const {
        return frameTop + (framed ? kFrameRows : 0) + pageRow - firstRow;
    }
    [[nodiscard]] int colOf(int pageCol) const {
        return frameLeft + (framed ? kFrameCols : 0) + (pageCol - 1) * cellCols;
    }
    [[nodiscard]] bool rowShown(int pageRow) const {
        return pageRow >= firstRow && pageRow < firstRow + shownRows;
    }
    // The page's row and column (from 1) under a terminal cell; 0 outside the page.
    [[nodiscard]] int pageRowAt(int y) const {
        const int row = y - rowOf(firstRow) + firstRow;
        return fits && rowShown(row) ? row : 0;
    }
    [[nodiscard]] int pageColAt(int x) const {
        const int offset = x - colOf(1);
        return fits && offset >= 0 && offset < kScreenCols * cellCols ? offset / cellCols + 1 : 0;
    }
    // The frame's size, or the page's where there is none.
    [[nodiscard]] int rows() const { return framed ? neededRows(true) : shownRows; }
    [[nodiscard]] int cols() const { return neededCols(framed, cellCols); }
};

namespace detail {

constexpr FrameLayout layoutIn(int terminalRows, int terminalCols, int cellCols) {
    FrameLayout layout;
    layout.cellCols = cellCols;
    if (terminalRows >= neededRows(true) && terminalCols >= neededCols(true, cellCols)) {
        layout.fits = layout.framed = true;
    } else if (terminalRows >= kLeastRows && terminalCols >= neededCols(false, cellCols)) {
        layout.fits = true;
        layout.shownRows = terminalRows >= kScreenRows ? kScreenRows : kLeastRows;
    }
    if (layout.fits) {
        layout.frameTop = (terminalRows - layout.rows()) / 2;
        layout.frameLeft = (terminalCols - layout.cols()) / 2;
    }
    const int besidePage = terminalCols - neededCols(false, cellCols) - kSideGap;
    if (layout.fits && !layout.framed && besidePage >= kLeastSideCols) {
        layout.frameLeft = 0;
        layout.sideLeft = neededCols(false, cellCols) + kSideGap;
        layout.sideCols = besidePage;
    }
    return layout;
}

}  // namespace detail

// Wide cells wherever the page and the frame's lines fit with them (in the
// frame from 84 x 27, beside the page from 106 columns), narrow ones
// elsewhere; as asked when asked.
[[nodiscard]] constexpr FrameLayout layoutFor(int terminalRows, int terminalCols,
                                              CellWidth width = CellWidth::automatic) {
    if (width == CellWidth::narrow) return detail::layoutIn(terminalRows, terminalCols, 1);
    const FrameLayout wide = detail::layoutIn(terminalRows, terminalCols, kWideCellCols);
    if (width == CellWidth::wide || (wide.fits && (wide.framed || wide.sideCols > 0))) return wide;
    return detail::layoutIn(terminalRows, terminalCols, 1);
}

// The page the display shows, kept to its pages whatever the number says.
[[nodiscard]] inline int shownPageOf(const TextDisplay& display) {
    const int p = display.shownPage();
    return p >= 0 && p < kDisplayPages ? p : 0;
}

}  // namespace seneschal
