/*
 * Turns the text source of the help page into character and attribute bytes. parseHelpSource cuts
 * the source into lines and feeds them in order to a Reader, which sorts them by their first
 * characters into colour definitions, text rows and colour rows. A text row fills the character
 * bytes of the current page row, and the colour row after it fills the attribute bytes and
 * completes the row. Colour keys must be defined before the rows that use them. The first fault
 * stops the reading and becomes the error message.
 */
#include "HelpSource.h"

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "platform/Cp437.h"

namespace seneschal::helpimage {

namespace {

// The position in the table is the colour's number, so the order matters; the first eight can also
// be backgrounds.
constexpr std::array<std::string_view, 16> kColourNames{
    "black",     "blue",          "green",     "cyan",        "red",         "magenta",
    "brown",     "light-grey",    "dark-grey", "light-blue",  "light-green", "light-cyan",
    "light-red", "light-magenta", "yellow",    "bright-white"};

// Returned inside an optional, where an empty result means success.
struct Fault {
    int line;
    std::string message;
};

// Tries the names first, then a decimal number. The number must use up the whole word and lie in
// 0..15, so "7x" and "16" are both refused.
std::optional<int> colourNumber(std::string_view word) {
    for (size_t i = 0; i < kColourNames.size(); ++i) {
        if (word == kColourNames[i]) return static_cast<int>(i);
    }
    int n = -1;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc{} || end != word.data() + word.size() || n < 0 || n > 15)
        return std::nullopt;
    return n;
}

// Splits at blanks only, and a run of blanks separates like one. The pieces are views into the
// line and last no longer than its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The code points of a UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte's high bits tell how many bytes follow; a continuation byte in this place
        // gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x06 ? 1
                          : (lead >> 4) == 0x0E ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // Also refuses a sequence cut off by the end of the text, which keeps the loop below from
        // reading past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return std::nullopt;
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is U+00E9.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Unicode back to code page 437; the blank is byte 32, not the blank shown for byte 0.
const std::map<char32_t, uint8_t>& cp437Bytes() {
    static const std::map<char32_t, uint8_t> bytes = [] {
        std::map<char32_t, uint8_t> m;
        // emplace keeps an entry that is already there, so starting at 0 would claim the blank for
        // byte 0.
        for (int b = 1; b < 256; ++b) m.emplace(cp437ToUnicode[b], static_cast<uint8_t>(b));
        return m;
    }();
    return bytes;
}

// The text between the opening mark and the same mark closing the line.
std::optional<std::string_view> framed(std::string_view line, char mark) {
    // A lone mark is both first and last character, hence the length test. Marks in between are
    // left alone: "|a|b|" gives "a|b", so a text row can show the mark itself.
    if (line.size() < 2 || line.front() != mark || line.back() != mark) return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// Keeps the state between lines. Call line() for each source line in order, then finish() once;
// the page is referenced, not copied, and must outlive the reader.
class Reader {
  public:
    explicit Reader(PageBytes& page) : page_(page) {}

    std::optional<Fault> line(int number, std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        // Blank lines and comments are skipped anywhere, even between a text row and its colour
        // row. A '#' counts only in the first column.
        if (text.empty() || text.front() == '#') return std::nullopt;
        // Comes after the trimming and the comment test, so tabs at a line's end or in a comment
        // do no harm.
        if (text.find('\t') != std::string_view::npos) {
            return Fault{number, "a tab; the page is laid out in columns, use blanks"};
        }
        if (text.front() == '|') return textRow(number, text);
        if (text.front() == ':') return colourRow(number, text);
        if (text.starts_with("colour ")) return colourKey(number, text);
        return Fault{number,
                     "not a comment, a colour line, a text row (|...|) or a colour row (:...:)"};
    }

    std::optional<Fault> finish(int lastLine) const {
        // Tested before the row count, because a pending text row is not counted yet and would
        // otherwise be reported as a missing row.
        if (textRowPending_) return Fault{lastLine, "the last text row has no colour row under it"};
        if (rows_ != kRows) {
            return Fault{lastLine, "the page has " + std::to_string(rows_) + " rows; it needs " +
                                       std::to_string(kRows)};
        }
        return std::nullopt;
    }

  private:
    std::optional<Fault> colourKey(int number, std::string_view text) {
        const auto w = words(text);
        // The key is a single byte, so a character outside ASCII cannot be one, and a blank cannot
        // either, since words() drops it.
        if (w.size() != 5 || w[1].size() != 1 || w[3] != "on") {
            return Fault{number, "a colour line reads: colour <key> <foreground> on <background>"};
        }
        const char key = w[1][0];
        if (key == '|' || key == ':' || key == '#') {
            return Fault{number, std::string("'") + key + "' cannot be a colour key"};
        }
        const auto fg = colourNumber(w[2]);
        const auto bg = colourNumber(w[4]);
        if (!fg) return Fault{number, "unknown foreground colour \"" + std::string(w[2]) + "\""};
        // Keeps the attribute at 7 * 16 + 15 = 127 or less, with its top bit clear.
        if (!bg || *bg > 7) {
            return Fault{number,
                         "the background must be one of the colours 0..7 (black to light-grey)"};
        }
        if (keys_.count(key) != 0)
            return Fault{number, std::string("colour key '") + key + "' is defined twice"};
        // Background in the high four bits, foreground in the low: yellow on blue is 1 * 16 + 14 =
        // 0x1E.
        keys_[key] = static_cast<uint8_t>(*bg * 16 + *fg);
        return std::nullopt;
    }

    std::optional<Fault> textRow(int number, std::string_view text) {
        if (textRowPending_)
            return Fault{number, "a text row where the colour row of the one above belongs"};
        if (rows_ == kRows) return Fault{number, "more than " + std::to_string(kRows) + " rows"};
        const auto inner = framed(text, '|');
        if (!inner) return Fault{number, "a text row ends with '|'"};
        const auto cps = decodeUtf8(*inner);
        if (!cps) return Fault{number, "not valid UTF-8"};
        // Counts code points, not bytes, so a box-drawing character of three bytes still takes one
        // column.
        if (cps->size() != kCols) {
            return Fault{number, "a row holds " + std::to_string(cps->size()) +
                                     " characters; it needs " + std::to_string(kCols)};
        }
        const auto& bytes = cp437Bytes();
        for (int c = 0; c < kCols; ++c) {
            const auto found = bytes.find((*cps)[static_cast<size_t>(c)]);
            if (found == bytes.end()) {
                return Fault{number, "column " + std::to_string(c + 1) +
                                         ": a character the display cannot show"};
            }
            page_[offset(rows_, c)] = found->second;
        }
        textRowPending_ = true;
        return std::nullopt;
    }

    std::optional<Fault> colourRow(int number, std::string_view text) {
        if (!textRowPending_) return Fault{number, "a colour row without a text row above it"};
        const auto inner = framed(text, ':');
        if (!inner) return Fault{number, "a colour row ends with ':'"};
        // Keys are single bytes, so here the byte length is the number of columns.
        if (inner->size() != kCols) {
            return Fault{number, "a colour row holds " + std::to_string(inner->size()) +
                                     " keys; it needs " + std::to_string(kCols)};
        }
        for (int c = 0; c < kCols; ++c) {
            const char key = (*inner)[static_cast<size_t>(c)];
            const auto found = keys_.find(key);
            if (found == keys_.end()) {
                return Fault{number, "column " + std::to_string(c + 1) + ": colour key '" +
                                         std::string(1, key) + "' is not defined above"};
            }
            page_[offset(rows_, c) + 1] = found->second;
        }
        // Only now is the row complete. Both halves were written at the same rows_, so it must not
        // advance earlier.
        textRowPending_ = false;
        ++rows_;
        return std::nullopt;
    }

    // Two bytes a cell: row 1, column 2 has its character at 2 * (40 + 2) = 84 and its attribute
    // at 85.
    static size_t offset(int row, int col) { return static_cast<size_t>(2 * (row * kCols + col)); }

    PageBytes& page_;
    std::map<char, uint8_t> keys_;
    // Completed rows, and so also the index of the row being filled.
    int rows_ = 0;
    bool textRowPending_ = false;
};

}  // namespace

// Writes straight into page, so after a fault it holds whatever was read up to that point.
bool parseHelpSource(std::string_view source, PageBytes& page, std::string& error) {
    Reader reader(page);
    int number = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        // Skipped lines count too, so the number in a message matches the line in the source.
        ++number;
        if (auto fault = reader.line(number, source.substr(start, end - start))) {
            error = std::to_string(fault->line) + ": " + fault->message;
            return false;
        }
        // Steps over the newline. Without a final newline, start passes the end and the loop
        // stops; with one, no extra empty line is read.
        start = end + 1;
    }
    // Catches pages that end too soon. An empty source gives "0: the page has 0 rows; it needs
    // 25".
    if (auto fault = reader.finish(number)) {
        error = std::to_string(fault->line) + ": " + fault->message;
        return false;
    }
    return true;
}

}  // namespace seneschal::helpimage
