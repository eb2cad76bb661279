// A terminal of the xterm kind, small enough to read: it takes the control
// sequences the screen writer sends and keeps the cells they leave, so that a
// test can compare what a terminal would show with what was wanted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seneschal::test {

class MiniTerminal {
  public:
    struct Cell {
        char32_t glyph = U' ';
        int foreground = -1;  // -1: the terminal's own colour
        int background = -1;
        bool bold = false;
        bool reverse = false;
        bool dim = false;
    };

    // lateWrap: writing the last column wraps only with the next character
    // (else at once, scrolling at the bottom). colourErase: erased cells take
    // the background in force (else the terminal's own).
    MiniTerminal(int rows, int cols, bool lateWrap = true, bool colourErase = true);

    void feed(std::string_view bytes);
    // A new size, as a window resized: what fits stays, the pen too.
    void resize(int rows, int cols);

    [[nodiscard]] const Cell& at(int y, int x) const;
    [[nodiscard]] int cursorRow() const { return row_; }
    [[nodiscard]] int cursorCol() const { return col_; }
    [[nodiscard]] bool cursorVisible() const { return cursorVisible_; }
    // The attributes in force are the plain ones.
    [[nodiscard]] bool plain() const;
    // The text of row y, blanks included.
    [[nodiscard]] std::string text(int y) const;
    // Sequences it does not know, for the test to complain about.
    [[nodiscard]] const std::vector<std::string>& unknown() const { return unknown_; }

  private:
    void print(char32_t c);
    void lineFeed();
    void reverseIndex();
    void scrollRegion(int top, int bottom, int by);
    void control(std::string_view params, char final);
    void select(std::string_view params);
    [[nodiscard]] Cell blank() const;
    Cell& cell(int y, int x) { return cells_[static_cast<size_t>(y) * cols_ + x]; }

    int rows_;
    int cols_;
    bool lateWrap_;
    bool colourErase_;
    std::vector<Cell> cells_;
    int row_ = 0;
    int col_ = 0;
    bool pendingWrap_ = false;
    int top_ = 0;
    int bottom_;
    Cell pen_;  // the attributes and colours in force
    bool cursorVisible_ = true;
    std::string sequence_;        // an escape sequence read so far
    char32_t last_ = U' ';        // the last character printed, for a repeat
    bool repeatable_ = false;     // ... and nothing has come since
    bool wasRepeatable_ = false;  // ... when the escape sequence being read began
    char32_t utf8_ = 0;
    int utf8Left_ = 0;
    std::vector<std::string> unknown_;
};

}  // namespace seneschal::test
