#include "frontend/terminal/TerminalScreen.h"

// Functions, not macros: curses would otherwise take over names such as border().
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "frontend/terminal/Glyphs.h"

namespace seneschal {

namespace {

// A note stands out on any border colour: bright white, or black on a light one.
uint8_t noteAttribute(int border) {
    const Rgb c = kTextPalette[border & 15];
    const bool light = c.r * 3 + c.g * 6 + c.b > 1200;
    return attribute(light ? kBlack : kBrightWhite, border & 15);
}

uint8_t frameAttribute(int border) {
    return attribute(border == kLightGrey ? kBlack : kLightGrey, border & 15);
}

}  // namespace

TerminalScreen::TerminalScreen(ColourTier tier, bool unicode, bool blockCursorShape)
    : tier_(tier), visibleCursor_(blockCursorShape ? 1 : 2) {
    for (int b = 0; b < 256; ++b) {
        char32_t glyph = glyphFor(static_cast<uint8_t>(b), unicode);
        // A character the terminal would draw two cells wide (or not at all)
        // would push the rest of the row out of place.
        if (unicode && ::wcwidth(static_cast<wchar_t>(glyph)) != 1) {
            glyph = glyphFor(static_cast<uint8_t>(b), false);
        }
        glyphs_[b] = glyph;
    }
    shown_.fill(kUnknown);
}

void TerminalScreen::setSize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    layout_ = layoutFor(rows, cols);
    shown_.fill(kUnknown);
    shownBorder_ = -1;
    noteChanged_ = true;
    cleared_ = false;
    shownCursor_ = -1;
}

void TerminalScreen::setNote(std::string_view note) {
    if (note == note_) return;
    note_.assign(note);
    noteChanged_ = true;
}

void TerminalScreen::draw(const TextDisplay& display) {
    if (!cleared_) {
        ::erase();
        ::clearok(stdscr, TRUE);
        cleared_ = true;
    }
    if (!layout_.fits) {
        drawTooSmall();
    } else {
        if (display.border() != shownBorder_) drawFrame(display.border());
        if (noteChanged_) drawNote(display.border());
        drawPage(display);
        placeCursor(display);
    }
    ::refresh();
}

void TerminalScreen::drawFrame(int border) {
    const uint8_t attr = frameAttribute(border);
    const int top = layout_.frameTop;
    const int left = layout_.frameLeft;
    for (int y = top; y < top + kNeededRows; ++y) {
        const bool edgeRow = y < top + kFrameRows || y >= top + kNeededRows - kFrameRows;
        for (int x = left; x < left + kNeededCols; ++x) {
            const bool edgeCol = x < left + kFrameCols || x >= left + kNeededCols - kFrameCols;
            if (edgeRow || edgeCol) putCell(y, x, U' ', attr);
        }
    }
    shownBorder_ = border;
    noteChanged_ = true;  // the note stands on the frame
}

void TerminalScreen::drawNote(int border) {
    const int y = layout_.frameTop + kNeededRows - 1;
    const int width = kNeededCols;
    const std::string_view text = std::string_view(note_).substr(0, static_cast<size_t>(width));
    const int start = (width - static_cast<int>(text.size())) / 2;
    const uint8_t plain = frameAttribute(border);
    const uint8_t marked = noteAttribute(border);
    for (int i = 0; i < width; ++i) {
        const int k = i - start;
        const bool inText = k >= 0 && k < static_cast<int>(text.size());
        const char32_t ch =
            inText ? static_cast<unsigned char>(text[static_cast<size_t>(k)]) : U' ';
        putCell(y, layout_.frameLeft + i, ch, inText ? marked : plain);
    }
    noteChanged_ = false;
}

void TerminalScreen::drawPage(const TextDisplay& display) {
    const uint8_t* page = display.page(shownPageOf(display));
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            const int offset = cellOffset(row, col);
            const uint32_t cell = static_cast<uint32_t>(page[offset]) << 8 | page[offset + 1];
            uint32_t& shown = shown_[(row - 1) * kScreenCols + (col - 1)];
            if (cell == shown) continue;
            putCell(layout_.rowOf(row), layout_.colOf(col), glyphs_[page[offset]],
                    page[offset + 1]);
            shown = cell;
        }
    }
}

void TerminalScreen::drawTooSmall() {
    // Short lines, so that they can be read in a narrow terminal too.
    char need[40];
    std::snprintf(need, sizeof need, "of %d columns and %d rows;", kNeededCols, kNeededRows);
    char now[40];
    std::snprintf(now, sizeof now, "this one has %d and %d.", cols_, rows_);
    const char* lines[] = {"The game needs a terminal", need, now, "Please make it larger."};
    ::erase();
    const int top = std::max(0, (rows_ - 4) / 2);
    for (int i = 0; i < 4 && top + i < rows_; ++i) {
        const int length = static_cast<int>(std::char_traits<char>::length(lines[i]));
        const int shownLength = std::min(length, cols_);
        ::mvaddnstr(top + i, std::max(0, (cols_ - shownLength) / 2), lines[i], shownLength);
    }
    // The page is drawn whole once the terminal is large enough again.
    shown_.fill(kUnknown);
    shownBorder_ = -1;
    if (shownCursor_ != 0) ::curs_set(0);
    shownCursor_ = 0;
}

void TerminalScreen::placeCursor(const TextDisplay& display) {
    const int wanted = display.cursorShown() ? visibleCursor_ : 0;
    if (wanted != 0) ::move(layout_.rowOf(display.printRow()), layout_.colOf(display.printCol()));
    if (wanted != shownCursor_) ::curs_set(wanted);
    shownCursor_ = wanted;
}

void TerminalScreen::putCell(int y, int x, char32_t glyph, uint8_t attr) {
    const TerminalColours colours = terminalColours(attr, tier_);
    attr_t attrs = A_NORMAL;
    if (colours.bold) attrs |= A_BOLD;
    if (colours.reverse) attrs |= A_REVERSE;
    if (colours.dim) attrs |= A_DIM;
    wchar_t text[2] = {colours.blank ? L' ' : static_cast<wchar_t>(glyph), L'\0'};
    int pair = pairFor(attr, colours);
    cchar_t cell;
    ::setcchar(&cell, text, attrs, 0, &pair);
    // The terminal's last cell cannot be written without scrolling; curses
    // reports that as an error but draws the character all the same.
    ::mvadd_wch(y, x, &cell);
}

int TerminalScreen::pairFor(uint8_t attr, const TerminalColours& colours) {
    if (tier_ == ColourTier::none) return 0;
    if (pairOfAttribute_[attr] != 0) return pairOfAttribute_[attr];
    int pair = 0;
    for (int i = 0; i < pairCount_; ++i) {
        if (pairs_[i].foreground == colours.foreground &&
            pairs_[i].background == colours.background) {
            pair = i + 1;
            break;
        }
    }
    const int available = std::min(COLOR_PAIRS - 1, static_cast<int>(pairs_.size()));
    if (pair == 0 && pairCount_ < available) {
        pairs_[pairCount_] = {colours.foreground, colours.background};
        pair = ++pairCount_;
        ::init_extended_pair(pair, colours.foreground, colours.background);
    }
    pairOfAttribute_[attr] = pair;  // 0 when out of pairs: the terminal's own colours
    return pair;
}

}  // namespace seneschal
