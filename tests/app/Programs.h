// The built programs a test runs (support/Process.h runs them), and reading the
// headless log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Journal.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace seneschal::test {

#ifdef SENESCHAL_STATE_BIN
inline constexpr const char* kStateTool = SENESCHAL_STATE_BIN;
#else
inline constexpr const char* kStateTool = "seneschal-state";
#endif
inline constexpr const char* kGame = SENESCHAL_BIN;
#ifdef SENESCHAL_YEAR_BIN
inline constexpr const char* kYearProgram = SENESCHAL_YEAR_BIN;
#endif

// One snapshot of the headless log: the header's values and the 25 rows of
// characters (as code points) and attributes (two hex digits a cell).
struct Screen {
    std::string header;
    int border = -1;
    std::vector<std::u32string> chars;
    std::vector<std::string> attrRows;

    // Rows and columns from 1, as on the screen.
    [[nodiscard]] std::u32string text(int row, int first, int last) const {
        return chars[row - 1].substr(first - 1, last - first + 1);
    }
    [[nodiscard]] std::string attr(int row, int col) const {
        return attrRows[row - 1].substr(2 * (col - 1), 2);
    }
    // The attribute of every cell of the range, when they are all the same; else "mixed".
    [[nodiscard]] std::string attrOfAll(int row, int first, int last) const {
        const std::string a = attr(row, first);
        for (int c = first + 1; c <= last; ++c) {
            if (attr(row, c) != a) return "mixed";
        }
        return a;
    }
};

struct ScreenLogFile {
    std::vector<Screen> screens;
    std::vector<std::string> lines;  // every line that is not part of a snapshot
};

inline std::u32string fromUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(length);
    }
    return out;
}

inline ScreenLogFile readScreenLog(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t b : bytes) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(b));
        }
    }
    ScreenLogFile log;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("=== wait ") || i + 50 >= lines.size()) {
            log.lines.push_back(lines[i]);
            continue;
        }
        Screen s;
        s.header = lines[i];
        s.border = std::stoi(lines[i].substr(lines[i].rfind(' ') + 1));
        for (int r = 1; r <= 25; ++r) s.chars.push_back(fromUtf8(lines[i + r]));
        for (int r = 26; r <= 50; ++r) s.attrRows.push_back(lines[i + r]);
        log.screens.push_back(std::move(s));
        i += 50;
    }
    return log;
}

// How the session ended: the log's last line.
inline std::string lastLine(const ScreenLogFile& log) {
    return log.lines.empty() ? "" : log.lines.back();
}

// How many keys the journal at path holds (none when there is none): read
// as the game reads it, whichever state it belongs to.
inline size_t keysInJournal(const std::string& path) {
    return scanJournal(path, 0).keys.size();
}

inline std::u32string u32(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

}  // namespace seneschal::test
