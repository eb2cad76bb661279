// Where the picture stands in a window: the 40 x 25 page of cells 16 pixels
// square (the 8 x 16 glyphs doubled in width, the shape of a 40-column text
// screen) inside a border of the border colour, scaled by the largest whole
// factor that fits and centred, the rest of the window in the border colour.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

#include "frontend/window/Glyphs.h"
#include "platform/TextDisplay.h"

namespace seneschal {

inline constexpr int kCellWidth = 2 * kGlyphWidth;
inline constexpr int kCellHeight = kGlyphHeight;
inline constexpr int kBorderWidth = 16;
inline constexpr int kBorderHeight = 16;
inline constexpr int kPageWidth = kScreenCols * kCellWidth;
inline constexpr int kPageHeight = kScreenRows * kCellHeight;
// The picture at scale 1: the page and its border.
inline constexpr int kPictureWidth = kPageWidth + 2 * kBorderWidth;
inline constexpr int kPictureHeight = kPageHeight + 2 * kBorderHeight;

// The cursor's blink, as a colour text display's: lit for 8 frames of the
// display's 70 a second, dark for 8.
inline constexpr std::chrono::microseconds kCursorBlinkHalf{114286};

struct PageCell {
    int row = 0;  // both from 1
    int col = 0;
};

struct WindowLayout {
    int width = kPictureWidth;  // the window's size in pixels
    int height = kPictureHeight;
    int scale = 1;
    int pageX = kBorderWidth;  // the page's top left corner; negative in a window too small
    int pageY = kBorderHeight;

    [[nodiscard]] int cellX(int col) const { return pageX + (col - 1) * kCellWidth * scale; }
    [[nodiscard]] int cellY(int row) const { return pageY + (row - 1) * kCellHeight * scale; }

    // The page's cell under a pixel of the window, none outside the page.
    [[nodiscard]] std::optional<PageCell> cellAt(int x, int y) const {
        if (x < pageX || y < pageY) return std::nullopt;
        const int col = (x - pageX) / (kCellWidth * scale) + 1;
        const int row = (y - pageY) / (kCellHeight * scale) + 1;
        if (col > kScreenCols || row > kScreenRows) return std::nullopt;
        return PageCell{row, col};
    }
};

// The layout in a window of width x height pixels: the largest whole scale at
// which the picture fits (1 when it does not fit at all: then it is cut at
// the window's edges, evenly on both sides), the picture centred.
[[nodiscard]] constexpr WindowLayout layoutInWindow(int width, int height) {
    WindowLayout layout;
    layout.width = std::max(width, 0);
    layout.height = std::max(height, 0);
    layout.scale =
        std::max(1, std::min(layout.width / kPictureWidth, layout.height / kPictureHeight));
    const int pictureX = (layout.width - kPictureWidth * layout.scale) / 2;
    const int pictureY = (layout.height - kPictureHeight * layout.scale) / 2;
    layout.pageX = pictureX + kBorderWidth * layout.scale;
    layout.pageY = pictureY + kBorderHeight * layout.scale;
    return layout;
}

}  // namespace seneschal
