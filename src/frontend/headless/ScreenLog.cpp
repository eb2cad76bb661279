/*
 * Writes the session as plain text in call order: for a wait, a header line, the page's characters
 * in UTF-8 and then its attributes in hex; for a sound or the ending, one line.
 */
#include "frontend/headless/ScreenLog.h"

#include "platform/Cp437.h"

namespace seneschal {

void ScreenLog::snapshot(const TextDisplay& display) {
    // Counted before the null test, so waits() is right even without a log.
    ++waits_;
    if (out_ == nullptr) return;
    const int p = display.shownPage();
    std::fprintf(out_, "=== wait %d page %d cursor %d,%d %s border %d\n", waits_, p,
                 display.printRow(), display.printCol(), display.cursorShown() ? "shown" : "hidden",
                 display.border());
    // Room for four UTF-8 bytes a cell and the newline, 162 bytes for 40 columns; the hex rows
    // below need only 81.
    char line[kScreenCols * 4 + 2];
    for (int row = 1; row <= kScreenRows; ++row) {
        int n = 0;
        for (int col = 1; col <= kScreenCols; ++col) {
            n += encodeUtf8(cp437ToUnicode[display.charAt(p, row, col)], line + n);
        }
        line[n++] = '\n';
        std::fwrite(line, 1, static_cast<size_t>(n), out_);
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int row = 1; row <= kScreenRows; ++row) {
        int n = 0;
        for (int col = 1; col <= kScreenCols; ++col) {
            const uint8_t a = display.attrAt(p, row, col);
            // High digit first: attribute 0x1F is written as 1F.
            line[n++] = hex[a >> 4];
            line[n++] = hex[a & 15];
        }
        line[n++] = '\n';
        std::fwrite(line, 1, static_cast<size_t>(n), out_);
    }
}

void ScreenLog::tone(int hz, double ticks) {
    if (out_ != nullptr) std::fprintf(out_, "~ tone %d %g\n", hz, ticks);
}

void ScreenLog::tune(std::string_view text) {
    if (out_ != nullptr) {
        // A string_view need not end in a null byte, so its length is passed as the precision.
        std::fprintf(out_, "~ tune %.*s\n", static_cast<int>(text.size()), text.data());
    }
}

void ScreenLog::end(std::string_view how) {
    if (out_ == nullptr) return;
    std::fprintf(out_, "=== %.*s\n", static_cast<int>(how.size()), how.data());
    std::fflush(out_);
}

}  // namespace seneschal
