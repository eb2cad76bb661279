/*
 * Prices a screen update without sending anything. A Pen carries the running byte count with the
 * cursor and look it has reached, and a scratch copy of the cells follows what the terminal would
 * then show; the two must change together. Rival ways are tried on copies of both, and the cheaper
 * copy is kept. Control runs from the public functions through draw and the free drawRow to
 * Pen::drawRow, which settles one stretch after another from left to right. A choice once made is
 * not revisited for the sake of a later one, so the total is an estimate and not a proven minimum.
 */
#include "FewestBytes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace seneschal::bench {

namespace {

// What a cell is taken to hold after a clear or on the line a scroll brings in. Both callers set
// the plain look first, so that this holds.
constexpr TerminalCell kBlank{U' ', kPlainStyle};

// Without UTF-8 a glyph counts as one byte whatever its code. With it, the length follows the
// encoding's limits: U+2500 is past 0x800 and below 0x10000, so 3 bytes.
int bytesOf(char32_t glyph, bool utf8) {
    if (!utf8 || glyph < 0x80) return 1;
    return glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

int lengthOf(std::string_view code) {
    return static_cast<int>(code.size());
}

// One way of drawing: where the cursor and the attributes are, and what it has cost.
class Pen {
  public:
    // Keeps pointers to codes and looks, so both must outlive the pen and its copies. Pointers
    // also leave a pen assignable, which the free drawRow needs when a trial wins.
    Pen(const PreparedCodes& codes, const Looks& looks, bool utf8, int rows, int cols)
        : codes_(&codes), looks_(&looks), utf8_(utf8), rows_(rows), cols_(cols) {}

    size_t bytes = 0;
    int row = -1;  // -1: not known
    int col = -1;
    // Empty means not known; lookCost then charges a full reset before anything else.
    std::optional<Look> look;

    // The cheapest motion to (y, x) the terminal has.
    [[nodiscard]] int motion(int y, int x) const {
        if (row == y && col == x) return 0;
        // Absolute addressing is the starting price, as it works from an unknown position. The
        // shorter relative codes below are weighed only when the row or column they rely on is
        // known. An empty code is one the terminal lacks, and one holding a carriage return or
        // newline is passed over.
        int best = lengthOf(codes_->moveTo(y, x));
        const auto consider = [&best](std::string_view code) {
            if (!code.empty() && code.find_first_of("\r\n") == std::string_view::npos)
                best = std::min(best, lengthOf(code));
        };
        if (row == y && col >= 0) {
            consider(codes_->toColumn(x));
            consider(x > col ? codes_->right(x - col) : codes_->left(col - x));
            if (x == col + 1) consider(codes_->rightOne);
            if (x == col - 1) consider(codes_->leftOne);
        } else if (col == x && row >= 0) {
            consider(codes_->toRow(y));
        }
        return best;
    }

    // What setting the look of style costs from the look in force.
    [[nodiscard]] int lookCost(uint16_t style) const {
        const Look& want = (*looks_)[style];
        if (look && *look == want) return 0;
        Look now = look.value_or(Look{});
        int cost = 0;
        const bool attributeOff =
            (now.bold && !want.bold) || (now.reverse && !want.reverse) || (now.dim && !want.dim);
        bool coloursKnown = look.has_value();
        // Attributes are ended by the plain string, which drops all of them at once, so those
        // still wanted are paid for again below. Going from bold and reverse to bold alone costs
        // plain and then bold.
        if (!look || attributeOff) {
            cost += lengthOf(codes_->plain);
            now = Look{};
            // Whether the terminal's own colours come back with the attributes
            // off, terminfo does not say.
            coloursKnown = codes_->raw().foreground.empty();
        }
        // True when a colour must go back to the terminal's own, shown by a negative number, and
        // is not known to be there already.
        const bool ownColour = (want.foreground < 0 && (!coloursKnown || now.foreground >= 0)) ||
                               (want.background < 0 && (!coloursKnown || now.background >= 0));
        if (ownColour) {
            // The reset takes both colours, so one that should stay is sent again. From foreground
            // 2 on background 4 to the terminal's own foreground on 4, this costs the reset and
            // then background 4. Where there is no string for colours alone, plain stands in for
            // it.
            cost += lengthOf(codes_->plainColours.empty() ? codes_->plain : codes_->plainColours);
            now.foreground = now.background = -1;
            coloursKnown = true;
        }
        if (want.bold && !now.bold) cost += lengthOf(codes_->bold);
        if (want.reverse && !now.reverse) cost += lengthOf(codes_->reverse);
        if (want.dim && !now.dim) cost += lengthOf(codes_->dim);
        if (want.foreground >= 0 && (!coloursKnown || want.foreground != now.foreground))
            cost += lengthOf(codes_->foreground(want.foreground));
        if (want.background >= 0 && (!coloursKnown || want.background != now.background))
            cost += lengthOf(codes_->background(want.background));
        return cost;
    }

    void setLook(uint16_t style) {
        bytes += static_cast<size_t>(lookCost(style));
        look = (*looks_)[style];
    }

    // Moves to (y, x) in the row's cells, or writes again the cells between
    // when they are shown already, in the look in force, and that is shorter.
    void reach(std::span<const TerminalCell> want, std::span<const TerminalCell> have, int y,
               int x) {
        // Zero when the cursor is already there. Writing again is weighed only for a move to the
        // right in the same row with the look known, and a single cell that differs or has another
        // look rules it out by setting again to -1.
        int byMotion = motion(y, x);
        if (byMotion > 0 && row == y && col >= 0 && col < x && look) {
            int again = 0;
            for (int i = col; i < x && again >= 0; ++i) {
                again = want[i] == have[i] && (*looks_)[want[i].style] == *look
                            ? again + bytesOf(want[i].glyph, utf8_)
                            : -1;
            }
            if (again >= 0) byMotion = std::min(byMotion, again);
        }
        bytes += static_cast<size_t>(byMotion);
        row = y;
        col = x;
    }

    void advance(int cells) {
        col += cells;
        // Past the last column the cursor's place depends on how the terminal treats its margin,
        // so it is forgotten and the next motion pays for absolute addressing.
        if (col >= cols_) row = col = -1;
    }

    // Erasing can stand in only for a space without attributes. A coloured background also needs a
    // terminal that erases in the colour in force.
    [[nodiscard]] bool canErase(const TerminalCell& cell) const {
        if (codes_->raw().eraseChars.empty() || cell.glyph != U' ') return false;
        const Look& l = (*looks_)[cell.style];
        return !l.bold && !l.reverse && !l.dim && (codes_->raw().colourErase || l.background < 0);
    }

    // The changed cells of row y, stretch by stretch.
    void drawRow(std::span<const TerminalCell> want, std::span<TerminalCell> have, int y) {
        // Where the cursor wraps as soon as the last column is filled, writing the bottom right
        // cell would scroll the whole screen. No stretch starts there, and the written cells stop
        // one column short.
        const bool cornerScrolls =
            codes_->raw().autoMargins && !codes_->raw().lateWrap && y == rows_ - 1;
        const int writable = cornerScrolls ? cols_ - 1 : cols_;
        for (int x = 0; x < writable;) {
            if (want[x] == have[x]) {
                ++x;
                continue;
            }
            int count = 1;
            // The stretch reaches to the last changed cell of a run of equal wanted cells, over
            // unchanged ones between. With AAAA wanted over BABA, count goes from 1 to 3 and the
            // last A is left alone.
            for (int n = 1; x + n < cols_ && want[x + n] == want[x]; ++n) {
                if (have[x + n] != want[x]) count = n + 1;
            }
            const int glyph = bytesOf(want[x].glyph, utf8_);
            const int written = std::min(count, writable - x);
            int byCell = written * glyph;
            // Stands for a way that is not open; larger than a row's real cost, it loses each
            // comparison.
            int byRepeat = 1 << 30;
            // The character is sent once and the repeat code makes up the rest, hence one glyph
            // plus the code.
            if (want[x].glyph < 0x80 && written >= 2 && !codes_->repeatTo(written).empty())
                byRepeat = glyph + lengthOf(codes_->repeatTo(written));
            int byErase = 1 << 30;
            if (canErase(want[x])) {
                // Erasing leaves the cursor at x. If the row has a later change, the motion across
                // the erased cells is added, priced from a copy of the pen placed at x.
                bool after = false;
                for (int i = x + count; i < writable && !after; ++i) after = want[i] != have[i];
                Pen there = *this;
                there.row = y;
                there.col = x;
                byErase = lengthOf(codes_->eraseChars(count)) +
                          (after && x + count < cols_ ? there.motion(y, x + count) : 0);
            }
            // The move comes before the look is set, because cells written again on the way must
            // be in the old look.
            reach(want, have, y, x);
            setLook(want[x].style);
            std::copy(want.begin() + x, want.begin() + x + count, have.begin() + x);
            if (byErase < std::min(byCell, byRepeat)) {
                bytes += static_cast<size_t>(byErase);
                // A price above the bare erase code means the motion was included, so the cursor
                // is past the stretch; otherwise it is still at x.
                if (byErase > lengthOf(codes_->eraseChars(count))) advance(count);
            } else {
                bytes += static_cast<size_t>(std::min(byCell, byRepeat));
                advance(written);
            }
            x += count;
        }
    }

    void placeCursor(CursorPlace from, CursorPlace to) {
        // A hidden cursor is not moved, since its place does not show. A change of visibility is
        // charged, except hiding on a terminal that has no code for it.
        if (to.shown) {
            bytes += static_cast<size_t>(motion(to.row, to.col));
            row = to.row;
            col = to.col;
        }
        if (to.shown != from.shown)
            bytes += codes_->raw().hideCursor.empty() && !to.shown
                         ? 0
                         : static_cast<size_t>(
                               lengthOf(to.shown ? codes_->showCursor : codes_->hideCursor));
    }

    [[nodiscard]] const PreparedCodes& codes() const { return *codes_; }

  private:
    const PreparedCodes* codes_;
    const Looks* looks_;
    bool utf8_;
    int rows_;
    int cols_;
};

// Row y drawn as it is, or with the cells between its first and last change
// moved a column or two first (characters deleted at one end and as many
// inserted at the other), whichever is shortest.
void drawRow(Pen& pen, std::span<const TerminalCell> want, std::span<TerminalCell> have, int y) {
    const PreparedCodes& codes = pen.codes();
    const int cols = static_cast<int>(want.size());
    // For an unchanged row first ends equal to cols and last is below it, so no shift is tried and
    // nothing is added.
    int first = 0;
    while (first < cols && want[first] == have[first]) ++first;
    int last = cols - 1;
    while (last > first && want[last] == have[last]) --last;
    std::vector<TerminalCell> asIs(have.begin(), have.end());
    Pen plain = pen;
    plain.drawRow(want, asIs, y);
    Pen best = plain;
    std::vector<TerminalCell> bestRow = asIs;
    const bool canShift = !codes.raw().insertChars.empty() &&
                          (!codes.deleteChar.empty() || !codes.raw().deleteChars.empty());
    // Matches no wanted cell, so whatever deleting and inserting leave in the opened columns is
    // drawn anew.
    constexpr TerminalCell kUnknown{0xFFFFFFFF, kPlainStyle};
    for (int by = 1; canShift && by <= 2 && last - first >= by + 1; ++by) {
        for (const bool leftwards : {true, false}) {
            // Deleting comes first and inserting second, by the same number, so cells after last
            // return to their places. With abcdef shown and bcdefg wanted, deleting one at 0 and
            // inserting one at 5 leaves bcdef and an unknown cell, and only g is written.
            const int deleteAt = leftwards ? first : last - by + 1;
            const int insertAt = leftwards ? last - by + 1 : first;
            std::vector<TerminalCell> shifted(have.begin(), have.end());
            Pen trial = pen;
            trial.bytes += static_cast<size_t>(trial.motion(y, deleteAt));
            trial.row = y;
            trial.col = deleteAt;
            // The largest size marks a missing code. canShift ensures that at least one of the two
            // exists, so the minimum is a real length and the sum cannot wrap.
            const size_t byCount = codes.raw().deleteChars.empty() ? std::string_view::npos
                                                                   : codes.deleteChars(by).size();
            const size_t byOne = codes.deleteChar.empty()
                                     ? std::string_view::npos
                                     : codes.deleteChar.size() * static_cast<size_t>(by);
            trial.bytes += std::min(byCount, byOne);
            shifted.erase(shifted.begin() + deleteAt, shifted.begin() + deleteAt + by);
            shifted.insert(shifted.end(), static_cast<size_t>(by), kUnknown);
            trial.bytes += static_cast<size_t>(trial.motion(y, insertAt));
            trial.col = insertAt;
            trial.bytes += codes.insertChars(by).size();
            shifted.insert(shifted.begin() + insertAt, static_cast<size_t>(by), kUnknown);
            shifted.resize(have.size());
            trial.drawRow(want, shifted, y);
            // A tie keeps the earlier way, with the plain drawing first.
            if (trial.bytes < best.bytes) {
                best = trial;
                bestRow = shifted;
            }
        }
    }
    // The pen and the row's cells are taken over together, so the next row starts from the cursor
    // and look this one left.
    pen = best;
    std::copy(bestRow.begin(), bestRow.end(), have.begin());
}

// The bytes of drawing to from have, with the pen as it stands.
size_t draw(Pen pen, std::vector<TerminalCell> have, const TerminalPicture& from,
            const TerminalPicture& to, int rows, int cols) {
    for (int y = 0; y < rows; ++y) {
        const auto at = static_cast<size_t>(y) * cols;
        drawRow(pen, to.cells.subspan(at, cols), std::span(have).subspan(at, cols), y);
    }
    // Comes last, since drawing the rows moves the cursor. The pen and cells came in by value, so
    // the caller can price another plan from the same start.
    pen.placeCursor(from.cursor, to.cursor);
    return pen.bytes;
}

// Rows top to bottom of the new picture, each equal to the old row at its own number plus shift. A
// gain of 0 means no band was found.
struct Band {
    int top = 0;
    int bottom = -1;
    int shift = 0;
    int gain = 0;
};

// The band of rows that moved a row up (shift 1) or down (-1) and would
// spare the most rows, by a scroll of the region around it.
Band movedBand(const TerminalPicture& from, const TerminalPicture& to, int rows, int cols,
               const PreparedCodes& codes) {
    const auto row = [cols](std::span<const TerminalCell> cells, int y) {
        return cells.subspan(static_cast<size_t>(y) * cols, cols);
    };
    const auto same = [](std::span<const TerminalCell> a, std::span<const TerminalCell> b) {
        return std::equal(a.begin(), a.end(), b.begin());
    };
    Band best;
    if (codes.raw().scrollRegion.empty()) return best;
    for (const int shift : {1, -1}) {
        if ((shift == 1 ? codes.scrollForward : codes.scrollReverse).empty()) continue;
        Band band;
        bool inBand = false;
        for (int y = 0; y < rows; ++y) {
            const int source = y + shift;
            if (source < 0 || source >= rows || !same(row(to.cells, y), row(from.cells, source))) {
                inBand = false;
                continue;
            }
            if (!inBand) band = Band{y, y, shift, 0};
            inBand = true;
            band.bottom = y;
            // A row that already matches in place keeps the band going but spares nothing. Since
            // best changes only when the gain grows, such rows at the end are left out.
            if (!same(row(to.cells, y), row(from.cells, y))) ++band.gain;
            if (band.gain > best.gain) best = band;
        }
    }
    return best;
}

}  // namespace

size_t fewestBytes(const PreparedCodes& codes, const Looks& looks, bool utf8, int rows, int cols,
                   const TerminalPicture& from, const TerminalPicture& to) {
    Pen pen(codes, looks, utf8, rows, cols);
    // The estimate starts from the cursor, in the look of the first cell it
    // writes: the best a writer could have left itself.
    if (from.cursor.shown) {
        pen.row = from.cursor.row;
        pen.col = from.cursor.col;
    }
    // Both pictures must hold the same number of cells, as one index serves both.
    for (size_t i = 0; i < to.cells.size(); ++i) {
        if (to.cells[i] != from.cells[i]) {
            pen.look = looks[to.cells[i].style];
            break;
        }
    }
    std::vector<TerminalCell> have(from.cells.begin(), from.cells.end());
    size_t best = draw(pen, have, from, to, rows, cols);

    const Band band = movedBand(from, to, rows, cols, codes);
    if (band.gain > 0) {
        // The region takes in one row more than the band, the one the moved rows come from. If
        // ABCD becomes BCDE, the band is rows 0 to 2 and the region 0 to 3; row 3 comes in blank
        // and only E is drawn.
        const int top = band.shift == 1 ? band.top : band.top - 1;
        const int bottom = band.shift == 1 ? band.bottom + 1 : band.bottom;
        Pen scrolled = pen;
        // The plain look is set before the scroll so that the new line can be counted as plain
        // blanks.
        scrolled.setLook(kPlainStyle);
        scrolled.bytes += static_cast<size_t>(
            lengthOf(codes.scrollRegion(top, bottom)) +
            lengthOf(codes.moveTo(band.shift == 1 ? bottom : top, 0)) +
            lengthOf(band.shift == 1 ? codes.scrollForward : codes.scrollReverse) +
            lengthOf(codes.scrollRegion(0, rows - 1)));
        // Changing the scroll region leaves the cursor's place undefined, so the next motion must
        // be absolute.
        scrolled.row = scrolled.col = -1;
        const auto rowAt = [&have, cols](int y) {
            return have.begin() + static_cast<std::ptrdiff_t>(y) * cols;
        };
        // The ranges overlap, so the copy runs forward when rows move up and backward when they
        // move down; otherwise rows would be overwritten before they were read.
        if (band.shift == 1) {
            std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
            std::fill(rowAt(bottom), rowAt(bottom + 1), kBlank);
        } else {
            std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
            std::fill(rowAt(top), rowAt(top + 1), kBlank);
        }
        best = std::min(best, draw(scrolled, have, from, to, rows, cols));
    }
    return best;
}

size_t fewestBytesAfresh(const PreparedCodes& codes, const Looks& looks, bool utf8, int rows,
                         int cols, const TerminalPicture& to) {
    Pen pen(codes, looks, utf8, rows, cols);
    std::vector<TerminalCell> have(static_cast<size_t>(rows) * cols, kBlank);
    // With the look unknown this pays for the full reset, and it precedes the clear so that the
    // screen can be taken as plain blanks with the cursor at the top left.
    pen.setLook(kPlainStyle);
    pen.bytes += codes.clear.size();
    pen.row = pen.col = 0;
    // Nothing is known of the cursor's visibility either: it is set.
    TerminalPicture from{have, CursorPlace{!to.cursor.shown, 0, 0}};
    return draw(pen, have, from, to, rows, cols);
}

}  // namespace seneschal::bench
