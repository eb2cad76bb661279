#include "frontend/terminal/TerminalScreen.h"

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

// Beyond the cells: clearing, a scroll, the cursor's place and visibility.
constexpr size_t kScreenCodeBytes = 1024;
// The longest heading or note a turn makes: a house's name of 255 bytes and more.
constexpr size_t kLineRoom = 512;

uint8_t frameAttribute(int border) {
    return attribute(border == kLightGrey ? kBlack : kLightGrey, border & 15);
}

}  // namespace

Looks looksFor(ColourTier tier) {
    Looks looks{};
    for (int a = 0; a < 256; ++a) {
        const TerminalColours c = terminalColours(static_cast<uint8_t>(a), tier);
        Look& look = looks[a];
        // Without colours every cell keeps the terminal's own.
        if (tier != ColourTier::none) {
            look.foreground = c.foreground;
            look.background = c.background;
        }
        look.bold = c.bold;
        look.reverse = c.reverse;
        look.dim = c.dim;
    }
    looks[kPlainStyle] = Look{};
    return looks;
}

TerminalScreen::TerminalScreen(ColourTier tier, bool unicode, bool blockCursorShape,
                               const TerminalCodes& codes, CellWidth width)
    : width_(width), writer_(codes, looksFor(tier), unicode, !blockCursorShape) {
    // Room for the frame's lines and the title made of them: changing them
    // while the game runs takes no memory.
    for (std::string* line : {&note_, &heading_}) line->reserve(kLineRoom);
    for (std::string* title : {&title_, &sentTitle_}) title->reserve(3 * kLineRoom);
    // A character the terminal would draw two cells wide (or not at all)
    // would push the rest of the row out of place.
    const auto oneColumn = [unicode](char32_t glyph) {
        return !unicode || ::wcwidth(static_cast<wchar_t>(glyph)) == 1;
    };
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const char32_t glyph = glyphFor(byte, unicode);
        glyphs_[b] = oneColumn(glyph) ? glyph : glyphFor(byte, false);
        const WideGlyph wide = wideGlyphFor(byte, unicode);
        wideGlyphs_[b] =
            oneColumn(wide.left) && oneColumn(wide.right) ? wide : wideGlyphFor(byte, false);
        blank_[b] = terminalColours(byte, tier).blank;
    }
}

void TerminalScreen::setSize(int rows, int cols) {
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    layout_ = layoutFor(rows_, cols_, width_);
    picture_.assign(static_cast<size_t>(rows_) * cols_, TerminalCell{});
    writer_.setSize(rows_, cols_);
    stale_ = true;
    // Room for a screen drawn from scratch: the game's screens take no memory.
    out_.reserve(picture_.size() * kMostCellBytes + kScreenCodeBytes);
}

void TerminalScreen::setNote(std::string_view note) {
    if (note == note_) return;
    note_.assign(note);
    stale_ = true;
}

void TerminalScreen::setHeading(std::string_view heading) {
    if (heading == heading_) return;
    heading_.assign(heading);
    stale_ = true;
}

void TerminalScreen::setTitleCodes(std::string_view start, std::string_view end) {
    titleStart_.assign(start);
    titleEnd_.assign(end);
    stale_ = true;
}

TerminalScreen::Shown TerminalScreen::shownOf(const TextDisplay& display) {
    Shown now;
    const uint8_t* page = display.page(shownPageOf(display));
    std::copy(page, page + kPageBytes, now.page.begin());
    now.border = display.border();
    now.cursorShown = display.cursorShown();
    now.cursorRow = display.printRow();
    now.cursorCol = display.printCol();
    return now;
}

// A page row in use shows something: a character that can be seen, or a
// background other than black.
bool TerminalScreen::rowInUse(const uint8_t* page, int row) const {
    for (int col = 1; col <= kScreenCols; ++col) {
        const int offset = cellOffset(row, col);
        const uint8_t ch = page[offset];
        const uint8_t attr = page[offset + 1];
        if ((attr >> 4) != 0) return true;
        if (!blank_[attr] && ch != ' ' && ch != 0 && ch != 255) return true;
    }
    return false;
}

// Of 25 rows a terminal of 24 shows those in use: the top ones unless the
// last row holds something and the first does not, or the cursor is there.
void TerminalScreen::chooseShownRows(const TextDisplay& display) {
    layout_.firstRow = 1;
    if (layout_.shownRows >= kScreenRows) return;
    const uint8_t* page = display.page(shownPageOf(display));
    if (!rowInUse(page, kScreenRows)) return;
    const bool cursorBelow = display.cursorShown() && display.printRow() == kScreenRows;
    if (!rowInUse(page, 1) || cursorBelow) layout_.firstRow = 2;
}

// Where there is no frame, the heading and the note go to the window's title.
void TerminalScreen::appendTitle() {
    if (layout_.framed || titleStart_.empty()) return;
    title_ = heading_;
    if (!note_.empty()) {
        if (!title_.empty()) title_ += " - ";
        title_ += note_;
    } else if (layout_.sideCols == 0) {
        char size[64];
        std::snprintf(size, sizeof size, " (the frame and its hints from %d x %d)",
                      neededCols(true, layout_.cellCols), neededRows(true));
        title_ += size;
    }
    if (title_ == sentTitle_) return;
    sentTitle_ = title_;
    out_ += titleStart_;
    out_ += title_.empty() ? std::string_view("Seneschal") : std::string_view(title_);
    out_ += titleEnd_;
}

std::string_view TerminalScreen::draw(const TextDisplay& display) {
    out_.clear();
    const Shown now = shownOf(display);
    if (!stale_ && now == shown_) return out_;
    CursorPlace cursor;
    if (!layout_.fits) {
        std::fill(picture_.begin(), picture_.end(), TerminalCell{});
        pictureTooSmall();
    } else {
        const int firstRow = layout_.firstRow;
        chooseShownRows(display);
        // The margins, the frame and its lines stay as pictured until the
        // size, a line, the border or the rows shown change; of the page only
        // the rows that changed are pictured again.
        const bool whole = stale_ || now.border != shown_.border || layout_.firstRow != firstRow;
        if (whole) {
            std::fill(picture_.begin(), picture_.end(), TerminalCell{});
            if (layout_.framed) {
                pictureFrame(display.border());
                pictureLine(layout_.frameTop, heading_, display.border());
                pictureLine(layout_.frameTop + layout_.rows() - 1, note_, display.border());
            } else if (layout_.sideCols > 0) {
                const int below = pictureBeside(layout_.frameTop, heading_, display.border());
                pictureBeside(below + 1, note_, display.border());
            }
        }
        picturePage(now, whole);
        cursor.shown = display.cursorShown() && layout_.rowShown(display.printRow());
        cursor.row = layout_.rowOf(display.printRow());
        cursor.col = layout_.colOf(display.printCol());
    }
    shown_ = now;
    stale_ = false;
    cursor_ = cursor;
    writer_.update(picture_, cursor, out_);
    appendTitle();
    return out_;
}

std::string_view TerminalScreen::restore() {
    out_.clear();
    writer_.restore(out_);
    stale_ = true;
    return out_;
}

void TerminalScreen::put(int y, int x, char32_t glyph, uint16_t style) {
    if (y < 0 || y >= rows_ || x < 0 || x >= cols_) return;
    picture_[static_cast<size_t>(y) * cols_ + x] = TerminalCell{glyph, style};
}

void TerminalScreen::pictureFrame(int border) {
    const uint8_t attr = frameAttribute(border);
    const int top = layout_.frameTop;
    const int left = layout_.frameLeft;
    const int rows = layout_.rows();
    const int cols = layout_.cols();
    for (int y = top; y < top + rows; ++y) {
        const bool edgeRow = y < top + kFrameRows || y >= top + rows - kFrameRows;
        for (int x = left; x < left + cols; ++x) {
            const bool edgeCol = x < left + kFrameCols || x >= left + cols - kFrameCols;
            if (edgeRow || edgeCol) put(y, x, U' ', attr);
        }
    }
}

void TerminalScreen::pictureLine(int y, std::string_view line, int border) {
    if (line.empty()) return;
    // Centred on the frame; a line longer than the frame reaches past its
    // sides as far as the terminal goes.
    const std::string_view text = line.substr(0, static_cast<size_t>(cols_));
    const int start =
        std::clamp(layout_.frameLeft + (layout_.cols() - static_cast<int>(text.size())) / 2, 0,
                   cols_ - static_cast<int>(text.size()));
    const uint8_t marked = noteAttribute(border);
    for (size_t k = 0; k < text.size(); ++k) {
        put(y, start + static_cast<int>(k), static_cast<unsigned char>(text[k]), marked);
    }
}

// A line of the frame beside the page, from terminal row y on, broken at
// blanks into the side's width; the row after its last.
int TerminalScreen::pictureBeside(int y, std::string_view line, int border) {
    const uint8_t marked = noteAttribute(border);
    const auto width = static_cast<size_t>(layout_.sideCols);
    while (!line.empty() && y < rows_) {
        size_t take = line.size();
        if (take > width) {
            const size_t blank = line.rfind(' ', width);
            take = blank == std::string_view::npos || blank == 0 ? width : blank;
        }
        for (size_t k = 0; k < take; ++k) {
            put(y, layout_.sideLeft + static_cast<int>(k), static_cast<unsigned char>(line[k]),
                marked);
        }
        line.remove_prefix(take);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        ++y;
    }
    return y;
}

// The page rows that differ from those pictured last, or all of them.
void TerminalScreen::picturePage(const Shown& now, bool all) {
    constexpr int kRowBytes = 2 * kScreenCols;
    for (int row = layout_.firstRow; row < layout_.firstRow + layout_.shownRows; ++row) {
        const int start = cellOffset(row, 1);
        if (!all && std::equal(now.page.begin() + start, now.page.begin() + start + kRowBytes,
                               shown_.page.begin() + start))
            continue;
        for (int col = 1; col <= kScreenCols; ++col) {
            const int offset = cellOffset(row, col);
            const uint8_t ch = now.page[offset];
            const uint8_t attr = now.page[offset + 1];
            const int y = layout_.rowOf(row);
            const int x = layout_.colOf(col);
            if (layout_.cellCols == 1) {
                put(y, x, blank_[attr] ? U' ' : glyphs_[ch], attr);
            } else if (blank_[attr]) {
                put(y, x, U' ', attr);
                put(y, x + 1, U' ', attr);
            } else {
                put(y, x, wideGlyphs_[ch].left, attr);
                put(y, x + 1, wideGlyphs_[ch].right, attr);
            }
        }
    }
}

void TerminalScreen::pictureTooSmall() {
    // Short lines, so that they can be read in a narrow terminal too.
    char need[40];
    std::snprintf(need, sizeof need, "of %d columns and %d rows;",
                  neededCols(false, layout_.cellCols), kLeastRows);
    char now[40];
    std::snprintf(now, sizeof now, "this one has %d and %d.", cols_, rows_);
    const char* lines[] = {"The game needs a terminal", need, now, "Please make it larger."};
    const int top = std::max(0, (rows_ - 4) / 2);
    for (int i = 0; i < 4 && top + i < rows_; ++i) {
        const int length = static_cast<int>(std::char_traits<char>::length(lines[i]));
        const int shown = std::min(length, cols_);
        const int left = std::max(0, (cols_ - shown) / 2);
        for (int k = 0; k < shown; ++k) {
            put(top + i, left + k, static_cast<unsigned char>(lines[i][k]), kPlainStyle);
        }
    }
}

}  // namespace seneschal
