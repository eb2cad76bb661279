/*
 * Keeps the pages as character and attribute bytes and turns printed text into cell writes on the
 * active page. Printing goes through putCell(), which ignores a cell off the page, and newline(),
 * which scrolls with moveRows() and fill(). The stored print column may stand one past the last
 * while a wrap is pending, so callers learn the position from printRow() and printCol().
 */
#include "platform/TextDisplay.h"

#include <algorithm>
#include <cstring>

namespace seneschal {

namespace {
constexpr bool onScreen(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}
constexpr bool validPage(int p) {
    return p >= 0 && p < kDisplayPages;
}
}  // namespace

TextDisplay::TextDisplay() {
    for (auto& pg : memory_) {
        // Covers all 2048 bytes of a page, beyond the 2000 that its 25 rows of 80 bytes use.
        for (int i = 0; i < kPageBytes; i += 2) {
            pg[i] = ' ';
            pg[i + 1] = attribute(kLightGrey, kBlack);
        }
    }
}

// Page, row and column must be valid here: unlike putCell(), nothing is checked.
uint8_t TextDisplay::charAt(int p, int row, int col) const {
    return memory_[p][cellOffset(row, col)];
}

uint8_t TextDisplay::attrAt(int p, int row, int col) const {
    return memory_[p][cellOffset(row, col) + 1];
}

void TextDisplay::putCell(int p, int row, int col, uint8_t ch, uint8_t attr) {
    if (!validPage(p) || !onScreen(row, col)) return;
    memory_[p][cellOffset(row, col)] = ch;
    memory_[p][cellOffset(row, col) + 1] = attr;
}

void TextDisplay::setColours(int foreground, int background) {
    // The masks keep the attribute within 127: a background of 9 becomes 1.
    foreground_ = foreground & 15;
    background_ = background & 7;
}

void TextDisplay::locate(int row, int col) {
    // Clamping also drops a pending wrap, as the column is again at most 40.
    printRow_ = std::clamp(row, 1, kScreenRows);
    printCol_ = std::clamp(col, 1, kScreenCols);
}

void TextDisplay::print(uint8_t ch) {
    if (printCol_ > kScreenCols) newline();
    putCell(activePage_, printRow_, printCol_, ch, colours());
    // After column 40 the wrap to the next row waits for the next character, so
    // that filling the last cell of the page does not scroll it.
    ++printCol_;
}

void TextDisplay::print(std::string_view text) {
    for (char c : text) print(static_cast<uint8_t>(c));
}

int TextDisplay::printRow() const {
    // A wrap pending on row 10 reads as row 11, column 1; on row 25 it reads as row 25, column 40,
    // since the scroll has not happened yet.
    return printCol_ > kScreenCols && printRow_ < kScreenRows ? printRow_ + 1 : printRow_;
}

int TextDisplay::printCol() const {
    if (printCol_ <= kScreenCols) return printCol_;
    return printRow_ < kScreenRows ? 1 : kScreenCols;
}

void TextDisplay::newline() {
    printCol_ = 1;
    if (printRow_ < kScreenRows) {
        ++printRow_;
        return;
    }
    // Plain text output scrolls the whole page up at the bottom.
    moveRows(activePage_, Rect::rows(2, kScreenRows), 1);
    // The move leaves the old bottom row in place as well as one row higher, so it is blanked
    // here.
    fill(activePage_, Rect::rows(kScreenRows, kScreenRows), ' ', colours());
}

void TextDisplay::clear() {
    fill(activePage_, Rect{}, ' ', colours());
    printRow_ = 1;
    printCol_ = 1;
}

void TextDisplay::fill(int p, Rect area, uint8_t ch, uint8_t attr) {
    if (!validPage(p)) return;
    const int top = std::max(area.top, 1);
    const int left = std::max(area.left, 1);
    const int bottom = std::min(area.bottom, kScreenRows);
    const int right = std::min(area.right, kScreenCols);
    // A rectangle wholly off the page ends up with its limits crossed, and neither loop writes a
    // cell.
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) putCell(p, r, c, ch, attr);
    }
}

void TextDisplay::moveRows(int p, Rect from, int toTop) {
    const int count = from.height();
    const int left = from.left;
    const int right = from.right;
    if (!validPage(p) || count <= 0) return;
    if (from.top < 1 || toTop < 1 || from.bottom > kScreenRows || toTop + count - 1 > kScreenRows ||
        left < 1 || right > kScreenCols || left > right) {
        return;
    }
    auto rowBytes = [&](int row) { return memory_[p].data() + cellOffset(row, left); };
    const size_t width = 2 * static_cast<size_t>(right - left + 1);
    // Where the two places overlap, each row must be copied before it is overwritten. Moving rows
    // 2 to 25 up by one takes row 2 first; moving down starts from the last row.
    if (toTop < from.top) {
        for (int i = 0; i < count; ++i)
            std::memmove(rowBytes(toTop + i), rowBytes(from.top + i), width);
    } else {
        for (int i = count - 1; i >= 0; --i) {
            std::memmove(rowBytes(toTop + i), rowBytes(from.top + i), width);
        }
    }
}

void TextDisplay::setColumns(int columns) {
    // Any value but 80 selects 40 columns.
    columns_ = columns == 80 ? 80 : kScreenCols;
    activePage_ = 0;
    shownPage_ = 0;
    // Clears page 0 only, which is why the active page is reset first; the other pages keep their
    // cells.
    clear();
}

}  // namespace seneschal
