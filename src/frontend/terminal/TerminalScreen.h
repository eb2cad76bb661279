// Draws the shown page of the display on the curses screen: the page centred
// in a frame of the border colour, a note on the frame, the text cursor, or,
// in a terminal too small for it all, how large it must be. It keeps what it
// drew last and writes only the cells that changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/terminal/FrameLayout.h"
#include "frontend/terminal/Palette.h"
#include "platform/TextDisplay.h"

namespace seneschal {

class TerminalScreen {
  public:
    // Call once curses has started. unicode: the terminal shows UTF-8.
    // blockCursorShape: the cursor is a block already, so the plain visible
    // cursor will do.
    TerminalScreen(ColourTier tier, bool unicode, bool blockCursorShape);

    // The terminal's size changed (or is first known): everything is drawn afresh.
    void setSize(int rows, int cols);
    [[nodiscard]] bool fits() const { return layout_.fits; }
    // A line on the bottom of the frame, outside the game's rows; empty for none.
    void setNote(std::string_view note);
    // Brings the terminal up to date with the shown page.
    void draw(const TextDisplay& display);

  private:
    void drawFrame(int border);
    void drawNote(int border);
    void drawPage(const TextDisplay& display);
    void drawTooSmall();
    void placeCursor(const TextDisplay& display);
    void putCell(int y, int x, char32_t glyph, uint8_t attr);
    int pairFor(uint8_t attr, const TerminalColours& colours);

    ColourTier tier_;
    int visibleCursor_;  // the curs_set value of a block cursor
    std::array<char32_t, 256> glyphs_{};
    int rows_ = 0;
    int cols_ = 0;
    FrameLayout layout_;
    bool cleared_ = false;  // the whole terminal was blanked for a new layout
    // What the terminal shows: each page cell as character << 8 | attribute,
    // kUnknown where it must be drawn again.
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;
    std::array<uint32_t, kScreenRows * kScreenCols> shown_{};
    int shownBorder_ = -1;
    std::string note_;
    bool noteChanged_ = true;
    int shownCursor_ = -1;  // the last curs_set value
    // Colour pairs by display attribute (0: not made yet), and the terminal
    // colours of every pair made so far.
    std::array<int, 256> pairOfAttribute_{};
    struct Pair {
        int foreground;
        int background;
    };
    std::array<Pair, 256> pairs_{};
    int pairCount_ = 0;
};

}  // namespace seneschal
