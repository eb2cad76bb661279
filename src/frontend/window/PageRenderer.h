// Draws the display's shown page into pixels, as a colour text display draws
// it: each cell its glyph in the foreground colour on the background colour
// (the attribute's high bit a bright background, never blinking), the border
// colour around the page, and the text cursor as a full block in the
// foreground colour of its cell. It keeps what it drew last and redraws only
// the cells that changed since, so that a cursor move costs two cells.
//
// It knows nothing of windows: it draws into any buffer of 32-bit pixels,
// with the 16 colours given in that buffer's own pixel format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frontend/window/WindowLayout.h"
#include "platform/TextDisplay.h"

namespace seneschal {

struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0;
    int height = 0;
};

// The display's 16 colours as pixels of the target.
using PixelPalette = std::array<uint32_t, 16>;

// The palette as 0x00RRGGBB pixels.
[[nodiscard]] PixelPalette xrgbPalette();

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class PageRenderer {
  public:
    // Everything is drawn afresh at the next draw. The layout's size is the
    // target's; what falls outside the target is not drawn.
    void setTarget(PixelTarget target, const PixelPalette& palette, const WindowLayout& layout);
    // Brings the target up to date with the shown page; cursorLit is the
    // cursor's blink (it shows only where the display shows it too). The
    // areas of the target that changed, valid until the next call.
    std::span<const PixelRect> draw(const TextDisplay& display, bool cursorLit);
    // The next draw redraws every cell and the border.
    void invalidate() { fresh_ = true; }

  private:
    struct Cell {
        uint8_t ch = 0;
        uint8_t attr = 0;
        bool cursor = false;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    void drawBorder(uint32_t colour);
    void drawCell(int row, int col, const Cell& cell);
    void addDamage(int x, int y, int w, int h);

    PixelTarget target_;
    PixelPalette palette_{};
    WindowLayout layout_;
    bool fresh_ = true;
    int border_ = -1;
    std::array<Cell, kScreenRows * kScreenCols> drawn_{};
    // One rectangle a row of changed cells, or the whole target.
    std::array<PixelRect, kScreenRows> damage_{};
    size_t damageCount_ = 0;
};

}  // namespace seneschal
