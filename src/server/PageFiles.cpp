/*
 * Answers a request's path with one of four files, held in memory and not read from disk. Three
 * are fixed texts; the fourth, tables.js, is written at each request from the window's own
 * constants, so that the page draws with the same sizes, palette and glyphs.
 */
#include "server/PageFiles.h"

#include <chrono>
#include <sstream>

#include "frontend/window/Glyphs.h"
#include "frontend/window/WindowLayout.h"
#include "platform/TextPalette.h"
#include "server/WebAssets.h"

namespace seneschal {

namespace {

// Each three bytes make a 24-bit number, cut into four digits of 6 bits. Missing bytes count as
// zero and their digits become '=': the single byte 0xff gives 0xff0000, digits 63 and 48, and so
// "/w==".
std::string base64(const uint8_t* bytes, size_t size) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < size ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < size ? uint32_t{bytes[i + 2]} : 0);
        text += kDigits[(n >> 18) & 63];
        text += kDigits[(n >> 12) & 63];
        text += i + 1 < size ? kDigits[(n >> 6) & 63] : '=';
        text += i + 2 < size ? kDigits[n & 63] : '=';
    }
    return text;
}

// The window's tables as the page's script reads them.
std::string tablesScript() {
    std::string glyphs;
    for (const GlyphRows& rows : kGlyphs) glyphs.append(rows.begin(), rows.end());
    std::ostringstream script;
    script << "'use strict';\n// The window's tables, made by the server from its own.\n"
           << "const SENESCHAL = {\n"
           << "  rows: " << kScreenRows << ", cols: " << kScreenCols << ",\n"
           << "  cellWidth: " << kCellWidth << ", cellHeight: " << kCellHeight << ",\n"
           << "  borderWidth: " << kBorderWidth << ", borderHeight: " << kBorderHeight << ",\n"
           << "  glyphWidth: " << kGlyphWidth << ", glyphHeight: " << kGlyphHeight << ",\n"
           << "  blinkHalfMs: "
           << std::chrono::duration<double, std::milli>(kCursorBlinkHalf).count() << ",\n"
           << "  palette: [";
    for (const Rgb& c : kTextPalette) {
        // Converted to int because a stream would print a byte-sized number as a character.
        script << "[" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "],";
    }
    // Base64 has no quotes or backslashes, so the text can stand between quotes as it is.
    script << "],\n  glyphs: '"
           << base64(reinterpret_cast<const uint8_t*>(glyphs.data()), glyphs.size()) << "',\n};\n";
    return script.str();
}

}  // namespace

// The whole target must match, so a path with a query, such as /play.js?1, finds nothing and
// HttpSession answers not found.
std::optional<PageFile> pageFile(std::string_view target) {
    // The page's own address holds the secret after '#', which no browser sends.
    if (target == "/" || target == "/index.html") {
        return PageFile{"text/html; charset=utf-8", std::string(kPlayPage)};
    }
    if (target == "/play.js")
        return PageFile{"text/javascript; charset=utf-8", std::string(kPlayScript)};
    if (target == "/play.css") return PageFile{"text/css; charset=utf-8", std::string(kPlayStyle)};
    if (target == "/tables.js") return PageFile{"text/javascript; charset=utf-8", tablesScript()};
    return std::nullopt;
}

}  // namespace seneschal
