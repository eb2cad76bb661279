// Brings a terminal from what it shows to a wanted picture of cells in few
// bytes. It keeps a copy of what the terminal shows; lines that moved a row up
// or down are scrolled there, the cells of a row that moved a column or two
// (a wide cell) left or right are shifted with characters deleted and as many
// inserted, and then only
// the cells that still differ are written, with colours and attributes sent
// only where they change and the shortest cursor motion the terminal offers;
// a run of one character is sent once and repeated, blanks erased, where that
// is shorter. It makes the bytes; the caller sends them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "frontend/terminal/PreparedCodes.h"
#include "frontend/terminal/TerminalCodes.h"

namespace seneschal {

// A style: a display attribute 0..255, or the terminal's own colours.
inline constexpr uint16_t kPlainStyle = 256;
inline constexpr int kStyleCount = 257;

// The most one cell can take to write: a motion, every attribute and both
// colours set, and the character; what the writer's output is reserved by.
inline constexpr size_t kMostCellBytes = 96;

struct TerminalCell {
    char32_t glyph = U' ';
    uint16_t style = kPlainStyle;
    uint16_t spare = 0;  // no padding: rows of cells compare as bytes
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};
static_assert(std::has_unique_object_representations_v<TerminalCell>);

// How a style is drawn: the terminal's colour numbers (-1: its own colour) and attributes.
struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool dim = false;
    friend bool operator==(const Look&, const Look&) = default;
};
using Looks = std::array<Look, kStyleCount>;

struct CursorPlace {
    bool shown = false;
    int row = 0;  // 0-based terminal row and column
    int col = 0;
};

class TerminalWriter {
  public:
    // utf8: characters go out in UTF-8, else as single bytes (ASCII; others as
    // '?'). brightCursor: a visible cursor is the very visible one (cvvis).
    TerminalWriter(TerminalCodes codes, const Looks& looks, bool utf8, bool brightCursor);

    // The terminal's size; what it shows (attributes and cursor too) is not
    // known, the next update clears it.
    void setSize(int rows, int cols);
    // Appends to out what brings the terminal to want (rows x cols cells, row by row).
    void update(std::span<const TerminalCell> want, CursorPlace cursor, std::string& out);
    // Appends what leaves the terminal in its own colours, its normal cursor at
    // the bottom left; what it shows is not known afterwards.
    void restore(std::string& out);

  private:
    void clearScreen(std::string& out);
    void scrollMovedLines(std::span<const TerminalCell> want, std::string& out);
    // A column shift: characters deleted at one place and as many inserted at another.
    struct Shift {
        int deleteAt = -1;
        int insertAt = -1;
        int count = 0;
    };
    // What the writer knows beside the cells, kept while it tries a row two ways.
    struct Trial {
        int row;
        int col;
        Look look;
        bool lookKnown;
    };
    [[nodiscard]] Shift shiftFor(std::span<const TerminalCell> row, int y);
    void updateRow(std::span<const TerminalCell> want, int y, std::string& out);
    [[nodiscard]] Trial remember() const;
    void recall(const Trial& trial, const std::vector<TerminalCell>& cells, int y);
    void writeChangedCells(std::span<const TerminalCell> row, int y, std::string& out);
    [[nodiscard]] bool canErase(const TerminalCell& cell) const;
    int writeRun(std::span<const TerminalCell> row, int y, int x, int writable, std::string& out);
    void reach(std::span<const TerminalCell> row, int y, int x, std::string& out);
    void moveTo(int y, int x, std::string& out);
    [[nodiscard]] std::string_view motionBetween(int fromY, int fromX, int y, int x) const;
    void setLook(uint16_t style, std::string& out);
    void put(const TerminalCell& cell, int y, int x, std::string& out);
    void deleteCharsAt(int y, int x, int count, std::string& out);
    void insertCharsAt(int y, int x, int count, std::string& out);
    void placeCursor(CursorPlace cursor, std::string& out);
    [[nodiscard]] bool rowShows(std::span<const TerminalCell> want, int wantRow,
                                int shownRow) const;
    [[nodiscard]] int glyphBytes(char32_t glyph) const;
    [[nodiscard]] TerminalCell* shownRow(int y) {
        return have_.data() + static_cast<size_t>(y) * cols_;
    }

    PreparedCodes codes_;
    Looks looks_;
    bool utf8_;
    bool brightCursor_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<TerminalCell> have_;  // what the terminal shows
    bool cleared_ = false;
    int row_;  // where the terminal's cursor is; kUnknown when not known
    int col_;
    Look look_;  // the attributes and colours in force, when lookKnown_
    bool lookKnown_ = false;
    int cursorShown_;      // 1 shown, 0 hidden, or kUnknown
    std::string shifted_;  // scratch for trying a row both ways
    std::string plain_;
    std::vector<TerminalCell> savedRow_;
    std::vector<TerminalCell> afterShiftRow_;
};

}  // namespace seneschal
