/*
 * Acts as a small terminal: it turns the bytes fed to it into a grid of cells, a cursor and a pen
 * that tests can look at. feed() takes one byte at a time and keeps unfinished escape sequences
 * and UTF-8 characters between calls. Finished characters go to print(), which stamps them with
 * the pen, and finished CSI sequences go to control(), which moves, erases or scrolls and passes
 * colours on to select(). Sequences and bytes it has no case for are noted in unknown_.
 */
#include "MiniTerminal.h"

#include <algorithm>
#include <charconv>

namespace seneschal::test {

namespace {

// The numbers of a parameter string "1;30", missing ones as fallback.
std::vector<int> numbers(std::string_view params, int fallback) {
    std::vector<int> out;
    if (!params.empty() && params[0] == '?') params.remove_prefix(1);
    size_t start = 0;
    for (;;) {
        // With no semicolon left, find gives npos, and the minimum brings that back to the end of
        // the string.
        const size_t end = std::min(params.find(';', start), params.size());
        int n = fallback;
        // from_chars leaves n alone when it finds no number or one too large, so the fallback
        // stands.
        if (end > start) std::from_chars(params.data() + start, params.data() + end, n);
        // Runs at least once, even for empty parameters, so callers may read p[0] without asking.
        // With fallback 1, ";5" gives 1 and 5.
        out.push_back(n);
        if (end >= params.size()) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

// lateWrap lets a character in the last column leave the wrap to the next character instead of
// wrapping at once. colourErase gives erased cells the pen's background. The scroll region reaches
// to the last row at first.
MiniTerminal::MiniTerminal(int rows, int cols, bool lateWrap, bool colourErase)
    : rows_(rows),
      cols_(cols),
      lateWrap_(lateWrap),
      colourErase_(colourErase),
      cells_(static_cast<size_t>(rows) * cols),
      bottom_(rows - 1) {}

// Keeps the top left part that both sizes share, without reflowing lines, pulls the cursor inside
// and makes the whole screen the scroll region again.
void MiniTerminal::resize(int rows, int cols) {
    // A new grid is needed because a cell's index depends on the width: going from 80 to 100
    // columns, row 1 starts at 100 instead of 80. at() reads by the old width, so cols_ may change
    // only after the copy.
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    for (int y = 0; y < std::min(rows, rows_); ++y) {
        for (int x = 0; x < std::min(cols, cols_); ++x) {
            cells[static_cast<size_t>(y) * cols + x] = at(y, x);
        }
    }
    cells_.swap(cells);
    rows_ = rows;
    cols_ = cols;
    row_ = std::min(row_, rows - 1);
    col_ = std::min(col_, cols - 1);
    top_ = 0;
    bottom_ = rows - 1;
    pendingWrap_ = false;
}

// Rows lie one after another in cells_; y and x must be on the screen.
const MiniTerminal::Cell& MiniTerminal::at(int y, int x) const {
    return cells_[static_cast<size_t>(y) * cols_ + x];
}

// A colour of -1 is the terminal's default, as codes 39 and 49 set it.
bool MiniTerminal::plain() const {
    return pen_.foreground == -1 && pen_.background == -1 && !pen_.bold && !pen_.reverse &&
           !pen_.dim;
}

std::string MiniTerminal::text(int y) const {
    std::string out;
    for (int x = 0; x < cols_; ++x) {
        const char32_t c = at(y, x).glyph;
        // One char for each cell, whatever the glyph, so a position in the string is a column on
        // the screen.
        out.push_back(c < 0x80 ? static_cast<char>(c) : '#');
    }
    return out;
}

MiniTerminal::Cell MiniTerminal::blank() const {
    Cell c;
    if (colourErase_) c.background = pen_.background;
    return c;
}

void MiniTerminal::feed(std::string_view bytes) {
    for (const char ch : bytes) {
        // Made unsigned because a plain char may be negative above 0x7F, and the comparisons with
        // 0xC0 and higher would then fail.
        const auto b = static_cast<unsigned char>(ch);
        // Only the character printed just before can be repeated.
        if (b == 0x1B && sequence_.empty()) wasRepeatable_ = repeatable_;
        // The ESC that starts a repeat request clears this flag too, which is why its value was
        // saved just before. After a repeat it stays false, so a second request right behind the
        // first is noted as unknown.
        if (b < 0x20 || b >= 0x7F || !sequence_.empty()) repeatable_ = false;
        if (!sequence_.empty()) {
            sequence_.push_back(ch);
            // The byte after ESC decides the kind: '[' and '(' keep the sequence open for more,
            // and the others end here.
            if (sequence_.size() == 2) {
                switch (ch) {
                    case '[':
                        continue;
                    case '(':
                        continue;  // a character set follows
                    case 'M':
                        reverseIndex();
                        break;
                    case '7':
                    case '8':
                    case '>':
                    case '=':
                        break;
                    default:
                        unknown_.push_back(sequence_);
                }
                sequence_.clear();
            } else if (sequence_[1] == '(') {
                // The byte naming the character set is swallowed and changes nothing.
                sequence_.clear();
            } else if (b >= 0x40 && b <= 0x7E) {
                // Cuts off ESC, '[' and the final byte: ESC[1;30H has 7 bytes and leaves the 4 of
                // "1;30". The view points into sequence_, so that is cleared only after control()
                // returns.
                const std::string_view body(sequence_.data() + 2, sequence_.size() - 3);
                control(body, ch);
                sequence_.clear();
            }
            continue;
        }
        if (utf8Left_ > 0) {
            // Each further byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            utf8_ = (utf8_ << 6) | (b & 0x3F);
            if (--utf8Left_ == 0) print(utf8_);
            continue;
        }
        if (b == 0x1B) {
            sequence_.push_back(ch);
        } else if (b == '\n') {
            lineFeed();
        } else if (b == '\r') {
            col_ = 0;
            pendingWrap_ = false;
        } else if (b == '\b') {
            // Only moves the cursor; the character there stays.
            col_ = std::max(0, col_ - 1);
            pendingWrap_ = false;
        } else if (b >= 0xF0) {
            // Lead bytes are tested from the highest down, since one of 0xF0 would pass the lower
            // tests too.
            utf8_ = b & 0x07;
            utf8Left_ = 3;
        } else if (b >= 0xE0) {
            utf8_ = b & 0x0F;
            utf8Left_ = 2;
        } else if (b >= 0xC0) {
            utf8_ = b & 0x1F;
            utf8Left_ = 1;
        } else if (b >= 0x20 && b < 0x7F) {
            print(b);
            repeatable_ = true;
            last_ = b;
        } else {
            unknown_.push_back(std::string(1, ch));
        }
    }
}

// With lateWrap_ on 80 columns, the 80th character leaves the cursor in column 79 and the 81st
// goes to the next row. So filling the bottom right cell does not scroll until something more is
// printed.
void MiniTerminal::print(char32_t c) {
    if (pendingWrap_) {
        pendingWrap_ = false;
        col_ = 0;
        lineFeed();
    }
    Cell written = pen_;
    written.glyph = c;
    cell(row_, col_) = written;
    if (col_ < cols_ - 1) {
        ++col_;
    } else if (lateWrap_) {
        pendingWrap_ = true;
    } else {
        col_ = 0;
        lineFeed();
    }
}

void MiniTerminal::lineFeed() {
    // Only the region's own bottom row scrolls. Below the region the cursor goes down to the last
    // row and stays there.
    if (row_ == bottom_) {
        scrollRegion(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

void MiniTerminal::reverseIndex() {
    if (row_ == top_) {
        scrollRegion(top_, bottom_, -1);
    } else if (row_ > 0) {
        --row_;
    }
}

void MiniTerminal::scrollRegion(int top, int bottom, int by) {
    const auto rowAt = [this](int y) {
        return cells_.begin() + static_cast<std::ptrdiff_t>(y) * cols_;
    };
    // Only the sign of by counts, and one row moves per call. Source and target overlap, so moving
    // up copies from the front and moving down from the back; otherwise one row would be smeared
    // over the rest.
    if (by > 0) {
        std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
        std::fill(rowAt(bottom), rowAt(bottom + 1), blank());
    } else {
        std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
        std::fill(rowAt(top), rowAt(top + 1), blank());
    }
}

void MiniTerminal::control(std::string_view params, char final) {
    // An empty field means 0, a reset, for colours, but 1 for moves and counts.
    const std::vector<int> p = numbers(params, final == 'm' ? 0 : 1);
    const bool isPrivate = !params.empty() && params[0] == '?';
    if (!params.empty() && params.back() == ' ') return;  // the cursor's shape
    if (final == 'b') {
        // As tmux does: an ASCII character alone is repeated, and only when
        // it came just before.
        if (!wasRepeatable_) {
            unknown_.push_back("CSI " + std::string(params) + "b without a character before it");
            return;
        }
        // Done before the pending wrap is cleared below, so a repeat begun at the right edge still
        // wraps first.
        for (int i = 0; i < std::max(p[0], 1); ++i) print(last_);
        return;
    }
    pendingWrap_ = false;
    switch (final) {
        case 'H':
            // Positions are counted from 1 and held to the screen: "5;200" on 80 columns goes to
            // row 4, column 79.
            row_ = std::clamp(p[0] - 1, 0, rows_ - 1);
            col_ = std::clamp((p.size() > 1 ? p[1] : 1) - 1, 0, cols_ - 1);
            break;
        case 'G':
            col_ = std::clamp(p[0] - 1, 0, cols_ - 1);
            break;
        case 'd':
            row_ = std::clamp(p[0] - 1, 0, rows_ - 1);
            break;
        case 'C':
            col_ = std::min(cols_ - 1, col_ + p[0]);
            break;
        case 'D':
            col_ = std::max(0, col_ - p[0]);
            break;
        case 'J':
            if (p[0] == 2) std::fill(cells_.begin(), cells_.end(), blank());
            break;
        case 'r':
            // The region's rows are inclusive and counted from 1, so "2;10" gives rows 1 to 9. The
            // cursor goes to the top left corner.
            top_ = p[0] - 1;
            bottom_ = (p.size() > 1 ? p[1] : rows_) - 1;
            row_ = col_ = 0;
            break;
        case '@': {
            const int n = std::min(p[0], cols_ - col_);
            // Goes from the right so that no cell is overwritten before it is copied; what passes
            // the edge is lost. With 10 columns, the cursor at 3 and n = 2, column 9 takes column
            // 7, and 3 and 4 become blank.
            for (int x = cols_ - 1; x >= col_ + n; --x) cell(row_, x) = cell(row_, x - n);
            for (int x = col_; x < col_ + n; ++x) cell(row_, x) = blank();
            break;
        }
        case 'P': {
            const int n = std::min(p[0], cols_ - col_);
            // The mirror of inserting: it goes from the left, and the gap opens at the right end.
            for (int x = col_; x < cols_ - n; ++x) cell(row_, x) = cell(row_, x + n);
            for (int x = cols_ - n; x < cols_; ++x) cell(row_, x) = blank();
            break;
        }
        case 'X':
            for (int x = col_; x < std::min(cols_, col_ + p[0]); ++x) cell(row_, x) = blank();
            break;
        case 'm':
            select(params);
            break;
        case 'h':
        case 'l':
            // Mode 25 may come alone or second in a pair, as in "?12;25h".
            if (isPrivate && p[0] == 25) cursorVisible_ = final == 'h';
            if (isPrivate && p.size() > 1 && p[1] == 25) cursorVisible_ = final == 'h';
            break;
        case 't':
            break;
        default:
            unknown_.push_back("CSI " + std::string(params) + final);
    }
}

void MiniTerminal::select(std::string_view params) {
    const std::vector<int> p = numbers(params, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        if (n == 0) {
            pen_ = Cell{};
        } else if (n == 1) {
            pen_.bold = true;
        } else if (n == 2) {
            pen_.dim = true;
        } else if (n == 7) {
            pen_.reverse = true;
        } else if (n >= 30 && n <= 37) {
            pen_.foreground = n - 30;
        } else if (n >= 40 && n <= 47) {
            pen_.background = n - 40;
        } else if (n >= 90 && n <= 97) {
            // Bright colours follow the eight plain ones: 91 becomes 9.
            pen_.foreground = n - 90 + 8;
        } else if (n >= 100 && n <= 107) {
            pen_.background = n - 100 + 8;
        } else if (n == 39) {
            pen_.foreground = -1;
        } else if (n == 49) {
            pen_.background = -1;
        } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (n == 38 ? pen_.foreground : pen_.background) = p[i + 2];
            // Skips the 5 and the colour number, which would otherwise be read as codes of their
            // own.
            i += 2;
        } else {
            unknown_.push_back("SGR " + std::to_string(n));
        }
    }
}

}  // namespace seneschal::test
