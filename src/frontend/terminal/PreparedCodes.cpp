/*
 * Formats a terminal's control strings into bytes ready to send. The constructor prepares what
 * does not depend on the screen's size, the plain codes and the colours; setSize prepares cursor
 * addresses, counts, scroll regions and repeats, whose lookups give empty views until it has run.
 * A later setSize refills those tables, so views taken from them before must not be kept. A code
 * the terminal lacks and an index out of range both come back as an empty view.
 */
#include "frontend/terminal/PreparedCodes.h"

#include <algorithm>
#include <utility>

#include "platform/TextPalette.h"

namespace seneschal {

namespace {

constexpr int kColours = PreparedCodes::kTableColours;

constexpr int packedColour(int index) {
    const Rgb c = kTextPalette[static_cast<size_t>(index)];
    return (c.r << 16) | (c.g << 8) | c.b;
}

std::string unpadded(const std::string& code) {
    std::string out;
    appendCode(out, code);
    return out;
}

}  // namespace

// The format function is handed the whole string and may only append to it. An entry that appends
// nothing still records its end: "ab", "" and "c" give the ends 2, 2 and 3.
template <typename Format>
void PreparedCodes::Table::fill(size_t size, Format format) {
    bytes_.clear();
    ends_.clear();
    ends_.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        format(bytes_, static_cast<int>(i));
        ends_.push_back(static_cast<uint32_t>(bytes_.size()));
    }
    bytes_.shrink_to_fit();
}

template <typename Format>
void PreparedCodes::Table::fill(size_t size, const Colours& wanted, Format format) {
    // An unwanted colour keeps its empty entry, so that an index is still the colour's number.
    fill(size, [&wanted, &format](std::string& out, int i) {
        if (wanted.test(static_cast<size_t>(i))) format(out, i);
    });
}

std::string_view PreparedCodes::Table::at(int index) const {
    // The -1 of paletteIndexOf also ends here, as an empty view.
    if (index < 0 || static_cast<size_t>(index) >= ends_.size()) return {};
    const uint32_t start = index == 0 ? 0 : ends_[static_cast<size_t>(index) - 1];
    return std::string_view(bytes_).substr(start, ends_[static_cast<size_t>(index)] - start);
}

PreparedCodes::PreparedCodes(TerminalCodes codes, const Colours& colours) : raw_(std::move(codes)) {
    rightOne = unpadded(raw_.rightOne);
    leftOne = unpadded(raw_.leftOne);
    plain = unpadded(raw_.plain);
    plainColours = unpadded(raw_.plainColours);
    bold = unpadded(raw_.bold);
    dim = unpadded(raw_.dim);
    reverse = unpadded(raw_.reverse);
    hideCursor = unpadded(raw_.hideCursor);
    showCursor = unpadded(raw_.showCursor);
    brightCursor = unpadded(raw_.brightCursor);
    clear = unpadded(raw_.clear);
    scrollForward = unpadded(raw_.scrollForward);
    scrollReverse = unpadded(raw_.scrollReverse);
    deleteChar = unpadded(raw_.deleteChar);
    const auto colourCode = [](const std::string& code) {
        return [&code](std::string& out, int c) { appendCode(out, code, c); };
    };
    // The formatters hold references to the strings in raw_, not to the moved-from parameter.
    foreground_.fill(raw_.foreground.empty() ? 0 : kColours, colours, colourCode(raw_.foreground));
    background_.fill(raw_.background.empty() ? 0 : kColours, colours, colourCode(raw_.background));
    const auto palette = [](const std::string& code) {
        return [&code](std::string& out, int i) { appendCode(out, code, packedColour(i)); };
    };
    const size_t paletteSize = kTextPalette.size();
    // Indexed by palette position, not by packed value. A packed colour below 256 is looked up in
    // the tables above instead.
    paletteForeground_.fill(raw_.foreground.empty() ? 0 : paletteSize, palette(raw_.foreground));
    paletteBackground_.fill(raw_.background.empty() ? 0 : paletteSize, palette(raw_.background));
}

int PreparedCodes::paletteIndexOf(int packed) {
    for (int i = 0; i < static_cast<int>(kTextPalette.size()); ++i) {
        if (packedColour(i) == packed) return i;
    }
    return -1;
}

void PreparedCodes::setSize(int rows, int cols) {
    // A negative size would become a huge count when cast to size_t.
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    const auto sized = [](const std::string& code, int size) {
        return code.empty() ? 0 : static_cast<size_t>(size);
    };
    const auto one = [](const std::string& code) {
        return [&code](std::string& out, int p) { appendCode(out, code, p); };
    };
    // Counts are indexed by themselves: entry 0 is never sent.
    const auto count = [](const std::string& code) {
        return [&code](std::string& out, int n) {
            if (n > 0) appendCode(out, code, n);
        };
    };
    const int width = cols_;
    // Row-major: with 80 columns, entry 165 is row 2, column 5. Without columns the table has no
    // entries, so the division by width never runs.
    moveTo_.fill(sized(raw_.moveTo, rows_ * cols_), [this, width](std::string& out, int i) {
        appendCode(out, raw_.moveTo, i / width, i % width);
    });
    toColumn_.fill(sized(raw_.toColumn, cols_), one(raw_.toColumn));
    toRow_.fill(sized(raw_.toRow, rows_), one(raw_.toRow));
    // One more than the width, so that a count of the full width has its entry.
    right_.fill(sized(raw_.right, cols_ + 1), count(raw_.right));
    left_.fill(sized(raw_.left, cols_ + 1), count(raw_.left));
    insertChars_.fill(sized(raw_.insertChars, cols_ + 1), count(raw_.insertChars));
    deleteChars_.fill(sized(raw_.deleteChars, cols_ + 1), count(raw_.deleteChars));
    eraseChars_.fill(sized(raw_.eraseChars, cols_ + 1), count(raw_.eraseChars));
    const int rowCount = rows_;
    scrollRegion_.fill(sized(raw_.scrollRegion, rows_ * rows_),
                       [this, rowCount](std::string& out, int i) {
                           appendCode(out, raw_.scrollRegion, i / rowCount, i % rowCount);
                       });
    // The repeat is what the terminal sends after the character itself; a
    // terminal whose repeat is not of that form is taken to have none.
    std::string probe;
    appendCode(probe, raw_.repeat, 'x', 2);
    // A code that gives x, ESC [ 1 b for two passes; one that sends x twice, or no code at all,
    // fails.
    const bool repeats =
        probe.size() > 1 && probe[0] == 'x' && probe.find('x', 1) == std::string::npos;
    repeat_.fill(repeats ? static_cast<size_t>(cols_ + 1) : 0, [this](std::string& out, int n) {
        if (n < 2) return;
        const size_t start = out.size();
        appendCode(out, raw_.repeat, 'x', n);
        // Only the character goes, at this entry's start since earlier entries precede it; the
        // rest serves for whatever character was sent.
        out.erase(start, 1);
    });
}

std::string_view PreparedCodes::moveTo(int row, int col) const {
    // The column needs its own check: with 80 columns, row 0, column 80 would otherwise find the
    // entry of row 1, column 0.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return {};
    return moveTo_.at(row * cols_ + col);
}

std::string_view PreparedCodes::scrollRegion(int top, int bottom) const {
    if (top < 0 || top >= rows_ || bottom < 0 || bottom >= rows_) return {};
    return scrollRegion_.at(top * rows_ + bottom);
}

}  // namespace seneschal
