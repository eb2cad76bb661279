#include "frontend/terminal/TerminalWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace seneschal {

namespace {

constexpr int kUnknown = -2;  // a position, colour or state the writer does not know
// A cell of which nothing is known: it matches no wanted cell.
constexpr TerminalCell kUnknownCell{0xFFFFFFFF, kPlainStyle};
constexpr TerminalCell kBlankCell{U' ', kPlainStyle};

// A scroll costs about as much as writing two rows.
constexpr int kMinScrollGain = 2;
// A row's cells are shifted by one column, or by two: a wide cell.
constexpr int kMostShiftCols = 2;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The terminal's colours that the looks use: the only ones the writer sends,
// and so the only ones worth formatting at the start.
PreparedCodes::Colours coloursOf(const Looks& looks) {
    PreparedCodes::Colours used;
    for (const Look& look : looks) {
        for (const int colour : {look.foreground, look.background}) {
            if (colour >= 0 && colour < PreparedCodes::kTableColours)
                used.set(static_cast<size_t>(colour));
        }
    }
    return used;
}

bool hasAttributes(const Look& look) {
    return look.bold || look.reverse || look.dim;
}

}  // namespace

TerminalWriter::TerminalWriter(TerminalCodes codes, const Looks& looks, bool utf8,
                               bool brightCursor)
    : codes_(std::move(codes), coloursOf(looks)),
      looks_(looks),
      utf8_(utf8),
      brightCursor_(brightCursor && !codes_.brightCursor.empty()),
      row_(kUnknown),
      col_(kUnknown),
      cursorShown_(kUnknown) {}

void TerminalWriter::setSize(int rows, int cols) {
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    have_.assign(static_cast<size_t>(rows_) * cols_, kUnknownCell);
    codes_.setSize(rows_, cols_);
    // What a row is tried with, made as large as it can get, so that the
    // game's screens are written without taking memory.
    const size_t rowBytes = static_cast<size_t>(cols_) * kMostCellBytes;
    shifted_.reserve(rowBytes);
    plain_.reserve(rowBytes);
    savedRow_.reserve(static_cast<size_t>(cols_));
    afterShiftRow_.reserve(static_cast<size_t>(cols_));
    cleared_ = false;
    row_ = col_ = kUnknown;
    // Others (curses, after a stop) may have changed the attributes and the cursor.
    lookKnown_ = false;
    cursorShown_ = kUnknown;
}

void TerminalWriter::update(std::span<const TerminalCell> want, CursorPlace cursor,
                            std::string& out) {
    if (want.size() != have_.size()) return;
    if (!cleared_) clearScreen(out);
    // Most keys change a row or two: only then are moved lines looked for.
    int differing = 0;
    for (int y = 0; y < rows_ && differing < kMinScrollGain; ++y) {
        differing += rowShows(want, y, y) ? 0 : 1;
    }
    if (differing >= kMinScrollGain) scrollMovedLines(want, out);
    for (int y = 0; y < rows_ && differing > 0; ++y) {
        if (!rowShows(want, y, y)) updateRow(want, y, out);
    }
    placeCursor(cursor, out);
}

void TerminalWriter::restore(std::string& out) {
    out += codes_.plain;
    out += codes_.plainColours;
    lookKnown_ = false;
    if (cursorShown_ != 1 || brightCursor_) out += codes_.showCursor;
    cursorShown_ = kUnknown;
    if (rows_ > 0) out += codes_.moveTo(rows_ - 1, 0);
    std::fill(have_.begin(), have_.end(), kUnknownCell);
    cleared_ = false;
    row_ = col_ = kUnknown;
}

void TerminalWriter::clearScreen(std::string& out) {
    cleared_ = true;
    if (codes_.clear.empty()) return;  // every cell is unknown and gets written
    // The cleared cells take the background in force on some terminals.
    setLook(kPlainStyle, out);
    out += codes_.clear;
    std::fill(have_.begin(), have_.end(), kBlankCell);
    row_ = col_ = 0;
}

bool TerminalWriter::rowShows(std::span<const TerminalCell> want, int wantRow, int shownRow) const {
    const TerminalCell* w = want.data() + static_cast<size_t>(wantRow) * cols_;
    const TerminalCell* h = have_.data() + static_cast<size_t>(shownRow) * cols_;
    return std::memcmp(w, h, static_cast<size_t>(cols_) * sizeof(TerminalCell)) == 0;
}

// The longest run of wanted rows that the terminal shows one row further down
// (they moved up) or up; scrolled into place when that spares enough rows.
void TerminalWriter::scrollMovedLines(std::span<const TerminalCell> want, std::string& out) {
    if (codes_.raw().scrollRegion.empty()) return;
    struct Run {
        int first = 0;
        int last = -1;
        int gain = 0;  // rows that differ now and would match
        int shift = 0;
    };
    Run best;
    for (const int shift : {1, -1}) {
        if ((shift == 1 ? codes_.scrollForward : codes_.scrollReverse).empty()) continue;
        Run run;
        bool inRun = false;
        for (int y = 0; y < rows_; ++y) {
            const int from = y + shift;
            if (from < 0 || from >= rows_ || !rowShows(want, y, from)) {
                inRun = false;
                continue;
            }
            if (!inRun) run = Run{y, y, 0, shift};
            inRun = true;
            run.last = y;
            if (!rowShows(want, y, y)) ++run.gain;
            if (run.gain > best.gain) best = run;
        }
    }
    if (best.gain < kMinScrollGain) return;

    // The region: the moved rows and the row they leave for new content.
    const int top = best.shift == 1 ? best.first : best.first - 1;
    const int bottom = best.shift == 1 ? best.last + 1 : best.last;
    setLook(kPlainStyle, out);  // the row scrolled in takes the background in force
    out += codes_.scrollRegion(top, bottom);
    // Setting the region leaves the cursor anywhere: an absolute move.
    out += codes_.moveTo(best.shift == 1 ? bottom : top, 0);
    out += best.shift == 1 ? codes_.scrollForward : codes_.scrollReverse;
    out += codes_.scrollRegion(0, rows_ - 1);
    row_ = col_ = kUnknown;

    const auto rowAt = [this](int y) {
        return have_.begin() + static_cast<std::ptrdiff_t>(y) * cols_;
    };
    if (best.shift == 1) {
        std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
        std::fill(rowAt(bottom), rowAt(bottom + 1), kBlankCell);
    } else {
        std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
        std::fill(rowAt(top), rowAt(top + 1), kBlankCell);
    }
}

// A row whose changed stretch moved a column left (or right) as a whole, or
// two (the map's wide cells): characters deleted at one end and as many
// inserted at the other put the stretch in place and leave the rest of the
// row, frame and margins, where it was.
TerminalWriter::Shift TerminalWriter::shiftFor(std::span<const TerminalCell> row, int y) {
    if (codes_.raw().insertChars.empty() ||
        (codes_.deleteChar.empty() && codes_.raw().deleteChars.empty()))
        return {};
    const TerminalCell* h = shownRow(y);
    int first = 0;
    while (first < cols_ && row[first] == h[first]) ++first;
    if (first == cols_) return {};
    int last = cols_ - 1;
    while (row[last] == h[last]) --last;
    int inPlace = 0;
    for (int x = first; x <= last; ++x) inPlace += row[x] != h[x] ? 1 : 0;
    Shift best;
    int bestCells = inPlace;
    for (int by = 1; by <= kMostShiftCols; ++by) {
        if (last - first < by + 1) break;
        int movedLeft = by;  // the cells that come in at the end are new
        int movedRight = by;
        for (int x = first; x <= last; ++x) {
            if (x <= last - by) movedLeft += row[x] != h[x + by] ? 1 : 0;
            if (x >= first + by) movedRight += row[x] != h[x - by] ? 1 : 0;
        }
        if (movedLeft < bestCells) {
            bestCells = movedLeft;
            best = Shift{first, last - by + 1, by};
        }
        if (movedRight < bestCells) {
            bestCells = movedRight;
            best = Shift{last - by + 1, first, by};
        }
    }
    return best;
}

// The cells of row y written as they are, or shifted first when that comes
// out shorter: both are tried.
void TerminalWriter::updateRow(std::span<const TerminalCell> want, int y, std::string& out) {
    const std::span<const TerminalCell> row = want.subspan(static_cast<size_t>(y) * cols_, cols_);
    const Shift shift = shiftFor(row, y);
    if (shift.deleteAt < 0) {
        writeChangedCells(row, y, out);
        return;
    }
    const Trial before = remember();
    savedRow_.assign(shownRow(y), shownRow(y) + cols_);
    shifted_.clear();
    deleteCharsAt(y, shift.deleteAt, shift.count, shifted_);
    insertCharsAt(y, shift.insertAt, shift.count, shifted_);
    writeChangedCells(row, y, shifted_);
    const Trial afterShift = remember();
    afterShiftRow_.assign(shownRow(y), shownRow(y) + cols_);
    recall(before, savedRow_, y);
    plain_.clear();
    writeChangedCells(row, y, plain_);
    if (shifted_.size() < plain_.size()) {
        recall(afterShift, afterShiftRow_, y);
        out += shifted_;
    } else {
        out += plain_;
    }
}

TerminalWriter::Trial TerminalWriter::remember() const {
    return Trial{row_, col_, look_, lookKnown_};
}

void TerminalWriter::recall(const Trial& trial, const std::vector<TerminalCell>& cells, int y) {
    std::copy(cells.begin(), cells.end(), shownRow(y));
    row_ = trial.row;
    col_ = trial.col;
    look_ = trial.look;
    lookKnown_ = trial.lookKnown;
}

void TerminalWriter::deleteCharsAt(int y, int x, int count, std::string& out) {
    moveTo(y, x, out);
    if (!codes_.raw().deleteChars.empty() && (count > 1 || codes_.deleteChar.empty())) {
        out += codes_.deleteChars(count);
    } else {
        for (int i = 0; i < count; ++i) out += codes_.deleteChar;
    }
    TerminalCell* h = shownRow(y);
    std::copy(h + x + count, h + cols_, h + x);
    // Blanks in the background in force come in at the end.
    std::fill(h + cols_ - count, h + cols_, kUnknownCell);
}

void TerminalWriter::insertCharsAt(int y, int x, int count, std::string& out) {
    moveTo(y, x, out);
    out += codes_.insertChars(count);
    TerminalCell* h = shownRow(y);
    std::copy_backward(h + x, h + cols_ - count, h + cols_);
    std::fill(h + x, h + x + count, kUnknownCell);
}

void TerminalWriter::writeChangedCells(std::span<const TerminalCell> w, int y, std::string& out) {
    TerminalCell* h = shownRow(y);
    // Writing the last cell of a terminal that wraps at once would scroll it.
    const bool cornerScrolls = codes_.raw().autoMargins && !codes_.raw().lateWrap && y == rows_ - 1;
    const int writable = cornerScrolls ? cols_ - 1 : cols_;
    for (int x = 0; x < writable;) {
        if (w[x] == h[x]) {
            ++x;
            continue;
        }
        if (const int done = writeRun(w, y, x, writable, out); done > 0) {
            x += done;
            continue;
        }
        reach(w, y, x, out);
        put(w[x], y, x, out);
        ++x;
    }
}

bool TerminalWriter::canErase(const TerminalCell& cell) const {
    if (codes_.raw().eraseChars.empty() || cell.glyph != U' ') return false;
    const Look& look = looks_[cell.style];
    // Erased cells carry no attributes, and a colour only where the terminal keeps it.
    return !hasAttributes(look) && (codes_.raw().colourErase || look.background < 0);
}

// A run of like cells from x up to the last of them that differs, written the
// shortest way the terminal has: as blanks erased in one go, or the character
// once and then repeated; how many cells, or 0 when cell by cell is as short.
int TerminalWriter::writeRun(std::span<const TerminalCell> row, int y, int x, int writable,
                             std::string& out) {
    const TerminalCell* h = shownRow(y);
    int count = 0;
    for (int n = 0; x + n < cols_ && row[x + n] == row[x]; ++n) {
        if (h[x + n] != row[x]) count = n + 1;
    }
    if (count < 3) return 0;
    constexpr int kNever = 1 << 30;
    const int glyph = glyphBytes(row[x].glyph);
    const int byCell = count * glyph;
    int byErase = kNever;
    if (canErase(row[x])) {
        // Erasing leaves the cursor where it was: a change further on needs a motion.
        bool changesAfter = false;
        for (int i = x + count; i < writable && !changesAfter; ++i) changesAfter = row[i] != h[i];
        byErase = static_cast<int>(codes_.eraseChars(count).size()) +
                  (changesAfter && x + count < cols_
                       ? static_cast<int>(motionBetween(y, x, y, x + count).size())
                       : 0);
    }
    // Terminals that take an xterm's codes do not all repeat characters beyond
    // ASCII (tmux does not), so only ASCII characters are repeated.
    const int repeated = std::min(count, writable - x);
    int byRepeat = kNever;
    if (row[x].glyph < 0x80 && repeated >= 2 && !codes_.repeatTo(repeated).empty()) {
        byRepeat = glyph + static_cast<int>(codes_.repeatTo(repeated).size()) +
                   (repeated < count ? count - repeated : 0);
    }
    if (byCell <= std::min(byErase, byRepeat)) return 0;
    if (byErase <= byRepeat) {
        moveTo(y, x, out);
        setLook(row[x].style, out);
        out += codes_.eraseChars(count);
        std::fill(shownRow(y) + x, shownRow(y) + x + count, row[x]);
        return count;
    }
    reach(row, y, x, out);
    put(row[x], y, x, out);
    out += codes_.repeatTo(repeated);
    std::fill(shownRow(y) + x, shownRow(y) + x + repeated, row[x]);
    col_ = x + repeated;
    // In the last column the cursor waits to wrap, or has wrapped already.
    if (col_ >= cols_) row_ = col_ = kUnknown;
    return repeated;
}

// Puts the cursor on (y, x): by a motion, or by writing again the few cells
// before it when that is shorter and needs no change of colours.
void TerminalWriter::reach(std::span<const TerminalCell> row, int y, int x, std::string& out) {
    if (row_ == y && col_ == x) return;
    const std::string_view motion = motionBetween(row_, col_, y, x);
    if (row_ == y && col_ >= 0 && col_ < x && lookKnown_) {
        int bytes = 0;
        bool sameLook = true;
        for (int i = col_; i < x && sameLook; ++i) {
            sameLook = looks_[row[i].style] == look_ && row[i] == shownRow(y)[i];
            bytes += glyphBytes(row[i].glyph);
        }
        if (sameLook && bytes < static_cast<int>(motion.size())) {
            for (int i = col_; i < x; ++i) put(row[i], y, i, out);
            return;
        }
    }
    out += motion;
    row_ = y;
    col_ = x;
}

void TerminalWriter::moveTo(int y, int x, std::string& out) {
    if (row_ == y && col_ == x) return;
    out += motionBetween(row_, col_, y, x);
    row_ = y;
    col_ = x;
}

// The shortest motion from (fromY, fromX), where either may be unknown, to (y, x).
std::string_view TerminalWriter::motionBetween(int fromY, int fromX, int y, int x) const {
    std::string_view best = codes_.moveTo(y, x);
    const auto consider = [&best](std::string_view code) {
        // A line feed may come out as a new line too: never a motion of ours.
        if (!code.empty() && code.size() < best.size() &&
            code.find_first_of("\r\n") == std::string_view::npos) {
            best = code;
        }
    };
    if (fromY == y && fromX >= 0) {
        consider(codes_.toColumn(x));
        if (x > fromX) {
            consider(codes_.right(x - fromX));
            if (x == fromX + 1) consider(codes_.rightOne);
        } else {
            consider(codes_.left(fromX - x));
            if (x == fromX - 1) consider(codes_.leftOne);
        }
    } else if (fromX == x && fromY >= 0) {
        consider(codes_.toRow(y));
    }
    return best;
}

void TerminalWriter::setLook(uint16_t style, std::string& out) {
    const Look& want = looks_[style];
    if (lookKnown_ && look_ == want) return;
    // Attributes go off all together, and the colours may go with them.
    if (!lookKnown_ || (look_.bold && !want.bold) || (look_.reverse && !want.reverse) ||
        (look_.dim && !want.dim)) {
        out += codes_.plain;
        look_ = Look{kUnknown, kUnknown};
        // Without colours the terminal's own colours never change.
        if (codes_.raw().foreground.empty()) look_.foreground = look_.background = -1;
        lookKnown_ = true;
    }
    if ((want.foreground < 0 && look_.foreground != want.foreground) ||
        (want.background < 0 && look_.background != want.background)) {
        if (!codes_.plainColours.empty()) {
            out += codes_.plainColours;
        } else {
            out += codes_.plain;
            look_.bold = look_.reverse = look_.dim = false;
        }
        look_.foreground = look_.background = -1;
    }
    if (want.bold && !look_.bold) out += codes_.bold;
    if (want.reverse && !look_.reverse) out += codes_.reverse;
    if (want.dim && !look_.dim) out += codes_.dim;
    if (want.foreground >= 0 && want.foreground != look_.foreground)
        out += codes_.foreground(want.foreground);
    if (want.background >= 0 && want.background != look_.background)
        out += codes_.background(want.background);
    look_ = want;
}

void TerminalWriter::put(const TerminalCell& cell, int y, int x, std::string& out) {
    setLook(cell.style, out);
    if (utf8_) {
        appendUtf8(out, cell.glyph);
    } else {
        out.push_back(cell.glyph < 0x80 ? static_cast<char>(cell.glyph) : '?');
    }
    shownRow(y)[x] = cell;
    col_ = x + 1;
    // In the last column the cursor waits to wrap, or has wrapped already.
    if (col_ >= cols_) row_ = col_ = kUnknown;
}

void TerminalWriter::placeCursor(CursorPlace cursor, std::string& out) {
    const int shown = cursor.shown && rows_ > 0 && cols_ > 0 ? 1 : 0;
    if (shown != 0) {
        moveTo(std::clamp(cursor.row, 0, rows_ - 1), std::clamp(cursor.col, 0, cols_ - 1), out);
    }
    if (shown == cursorShown_) return;
    if (shown != 0) {
        out += brightCursor_ ? codes_.brightCursor : codes_.showCursor;
    } else {
        out += codes_.hideCursor;
    }
    cursorShown_ = shown;
}

int TerminalWriter::glyphBytes(char32_t glyph) const {
    if (!utf8_ || glyph < 0x80) return 1;
    return glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

}  // namespace seneschal
