// The colour text display the phase believes it runs on: 8 pages of display
// memory (character byte then attribute byte per cell, 40 x 25 cells a page),
// the active and the shown page, a print position, the colours in force, a
// block text cursor, a border colour and the 40- or 80-column mode. Game logic
// writes here; a front end shows the shown page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/MapWalk.h"

namespace seneschal {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 40;
inline constexpr int kDisplayPages = 8;
inline constexpr int kPageBytes = 2048;

// Colours 0..15 of a colour text display.
enum Colour : uint8_t {
    kBlack = 0,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kLightGrey,
    kDarkGrey,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kBrightWhite,
};

[[nodiscard]] constexpr uint8_t attribute(int foreground, int background) {
    return static_cast<uint8_t>(background * 16 + foreground);
}

// Offset of a cell's character byte within a page; rows and columns from 1.
[[nodiscard]] constexpr int cellOffset(int row, int col) {
    return 80 * (row - 1) + 2 * (col - 1);
}

// A rectangle of a page's cells: rows top..bottom, columns left..right, from 1
// and inclusive.
struct Rect {
    int top = 1;
    int left = 1;
    int bottom = kScreenRows;
    int right = kScreenCols;

    // Rows top..bottom across the whole width.
    [[nodiscard]] static constexpr Rect rows(int top, int bottom) {
        return {top, 1, bottom, kScreenCols};
    }
    [[nodiscard]] constexpr int height() const { return bottom - top + 1; }
};

class TextDisplay {
  public:
    TextDisplay();

    // Display memory, for direct writes and for the front ends.
    [[nodiscard]] uint8_t* page(int p) { return memory_[p].data(); }
    [[nodiscard]] const uint8_t* page(int p) const { return memory_[p].data(); }
    [[nodiscard]] uint8_t charAt(int p, int row, int col) const;
    [[nodiscard]] uint8_t attrAt(int p, int row, int col) const;
    void putCell(int p, int row, int col, uint8_t ch, uint8_t attr);

    void setActivePage(int p) { activePage_ = p; }
    void setShownPage(int p) { shownPage_ = p; }
    [[nodiscard]] int activePage() const { return activePage_; }
    [[nodiscard]] int shownPage() const { return shownPage_; }

    // Text output in the colours in force on the active page.
    void setColours(int foreground, int background);
    [[nodiscard]] int foreground() const { return foreground_; }
    [[nodiscard]] int background() const { return background_; }
    [[nodiscard]] uint8_t colours() const { return attribute(foreground_, background_); }
    void locate(int row, int col);
    // Where the next character goes: after column 40, column 1 of the next row.
    [[nodiscard]] int printRow() const;
    [[nodiscard]] int printCol() const;
    // Writes one character and advances; a character after column 40 goes to
    // column 1 of the next row, and one past the bottom scrolls the page up.
    void print(uint8_t ch);
    void print(std::string_view text);
    void newline();
    // Every cell of the active page a blank in the colours in force; print
    // position to row 1, column 1.
    void clear();

    // Every cell of the rectangle (cut to the page) ch in attr.
    void fill(int p, Rect area, uint8_t ch, uint8_t attr);
    // Moves the rows of the rectangle, its columns only, up or down so that its
    // top row comes to toTop; nothing moves unless both places lie on the page.
    void moveRows(int p, Rect from, int toTop);

    void showCursor(bool shown) { cursorShown_ = shown; }
    [[nodiscard]] bool cursorShown() const { return cursorShown_; }
    void setBorder(int colour) { border_ = colour; }
    [[nodiscard]] int border() const { return border_; }
    // 40 or 80 columns; setting a mode clears the display as a mode change does.
    void setColumns(int columns);
    [[nodiscard]] int columns() const { return columns_; }

    // While the command loop waits for a command, where it waits, for the
    // front ends whose clicks walk the cursor (platform/MapWalk.h); nothing
    // otherwise. No page shows it.
    void setCommandWait(std::optional<CommandWait> wait) { commandWait_ = wait; }
    [[nodiscard]] const std::optional<CommandWait>& commandWait() const { return commandWait_; }

  private:
    std::array<std::array<uint8_t, kPageBytes>, kDisplayPages> memory_{};
    int activePage_ = 0;
    int shownPage_ = 0;
    int foreground_ = kLightGrey;
    int background_ = kBlack;
    int printRow_ = 1;
    int printCol_ = 1;
    bool cursorShown_ = true;
    int border_ = kBlack;
    int columns_ = kScreenCols;
    std::optional<CommandWait> commandWait_;
};

}  // namespace seneschal
