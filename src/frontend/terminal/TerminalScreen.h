// Draws the shown page of the display on the terminal: the page centred in a
// frame of the border colour, a note on the frame, the text cursor, or, in a
// terminal too small for it all, how large it must be. It pictures the whole
// terminal as it should be and leaves it to the writer to send what changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/FrameLayout.h"
#include "frontend/terminal/Glyphs.h"
#include "frontend/terminal/Palette.h"
#include "frontend/terminal/TerminalCodes.h"
#include "frontend/terminal/TerminalWriter.h"
#include "platform/TextDisplay.h"

namespace seneschal {

class TerminalScreen {
  public:
    // unicode: the terminal shows UTF-8. blockCursorShape: the cursor is a
    // block already, so the plain visible cursor will do. width: how wide a
    // page cell is drawn.
    TerminalScreen(ColourTier tier, bool unicode, bool blockCursorShape, const TerminalCodes& codes,
                   CellWidth width);

    // The terminal's size changed (or is first known): everything is drawn afresh.
    void setSize(int rows, int cols);
    [[nodiscard]] bool fits() const { return layout_.fits; }
    // Where the page stands on the terminal.
    [[nodiscard]] const FrameLayout& layout() const { return layout_; }
    // A line on the bottom of the frame, outside the game's rows; empty for none.
    void setNote(std::string_view note);
    // A line on the top of the frame: whose turn it is; empty for none.
    void setHeading(std::string_view heading);
    // What sets the window's title, which shows the heading and the note
    // where the terminal has no room for the frame; none when empty.
    void setTitleCodes(std::string_view start, std::string_view end);
    // The bytes that bring the terminal up to date with the shown page (valid
    // until the next call).
    [[nodiscard]] std::string_view draw(const TextDisplay& display);
    // The bytes that give the terminal back its own colours and cursor.
    [[nodiscard]] std::string_view restore();
    // What the last draw brought the terminal to: its cells, row by row, and the cursor.
    [[nodiscard]] std::span<const TerminalCell> picture() const { return picture_; }
    [[nodiscard]] CursorPlace cursor() const { return cursor_; }

  private:
    void pictureFrame(int border);
    void pictureLine(int y, std::string_view line, int border);
    int pictureBeside(int y, std::string_view line, int border);
    [[nodiscard]] bool rowInUse(const uint8_t* page, int row) const;
    void chooseShownRows(const TextDisplay& display);
    void appendTitle();
    struct Shown;
    void picturePage(const Shown& now, bool all);
    void pictureTooSmall();
    void put(int y, int x, char32_t glyph, uint16_t style);

    std::array<char32_t, 256> glyphs_{};
    std::array<WideGlyph, 256> wideGlyphs_{};
    std::array<bool, 256> blank_{};  // attributes whose character cannot be seen
    CellWidth width_;
    int rows_ = 0;
    int cols_ = 0;
    FrameLayout layout_;
    std::string note_;
    std::string heading_;
    std::string titleStart_;
    std::string titleEnd_;
    std::string title_;
    std::string sentTitle_;
    std::vector<TerminalCell> picture_;  // the terminal as it should be, row by row
    CursorPlace cursor_;
    // What the last draw showed of the display, so that a present with
    // nothing new costs a comparison and sends nothing.
    struct Shown {
        std::array<uint8_t, kPageBytes> page{};
        int border = -1;
        bool cursorShown = false;
        int cursorRow = 0;
        int cursorCol = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    [[nodiscard]] static Shown shownOf(const TextDisplay& display);
    Shown shown_;
    bool stale_ = true;  // the terminal must be drawn whatever the display shows
    TerminalWriter writer_;
    std::string out_;
};

// How each display attribute (and the terminal's own colours) is drawn in a tier.
[[nodiscard]] Looks looksFor(ColourTier tier);

}  // namespace seneschal
