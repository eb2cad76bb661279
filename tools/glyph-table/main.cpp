// The glyph table builder: reads the 8 x 16 glyphs of a font in the hex format
// of GNU Unifont (one glyph a line, "CODEPOINT:ROWS" with the 16 rows as 32 hex
// digits, plain or gzip-compressed) and writes a C++ file with the glyph of
// each of the 256 characters of code page 437, found through the game's own
// code page table. Characters that the font lacks, or draws 16 pixels wide,
// stop the build with their names.
//
//   seneschal-glyph-table FONT.hex GLYPHS.cpp
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/Cp437.h"
#include "platform/FileIo.h"

namespace {

using GlyphRows = std::array<uint8_t, 16>;

struct Found {
    std::array<std::optional<GlyphRows>, 256> glyphs;
    std::array<bool, 256> wide{};
};

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

std::optional<char32_t> codePointOf(std::string_view text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    char32_t value = 0;
    for (char c : text) {
        const std::optional<unsigned> d = hexDigit(c);
        if (!d) return std::nullopt;
        value = value * 16 + *d;
    }
    return value;
}

std::optional<GlyphRows> rowsOf(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    GlyphRows rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::optional<unsigned> high = hexDigit(text[2 * i]);
        const std::optional<unsigned> low = hexDigit(text[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        rows[i] = static_cast<uint8_t>(*high * 16 + *low);
    }
    return rows;
}

// Every byte of code page 437 whose character is on this line takes its glyph.
void takeLine(std::string_view line, Found& found) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::optional<char32_t> cp = codePointOf(line.substr(0, colon));
    if (!cp) return;
    const std::string_view bits = line.substr(colon + 1);
    for (int b = 0; b < 256; ++b) {
        if (seneschal::cp437ToUnicode[b] != *cp) continue;
        if (bits.size() == 64) found.wide[b] = true;
        if (const std::optional<GlyphRows> rows = rowsOf(bits)) found.glyphs[b] = rows;
    }
}

bool readFont(const char* path, Found& found, std::string& error) {
    gzFile in = gzopen(path, "rb");  // reads plain files too
    if (in == nullptr) {
        error = "cannot be opened";
        return false;
    }
    char buffer[512];
    while (gzgets(in, buffer, sizeof buffer) != nullptr) takeLine(buffer, found);
    int code = Z_OK;
    const char* message = gzerror(in, &code);
    const bool ok = code == Z_OK || code == Z_STREAM_END;
    if (!ok) error = message;
    gzclose(in);
    return ok;
}

std::string tableSource(const Found& found, const char* fontPath) {
    std::ostringstream out;
    out << "// Made by the build from " << fontPath
        << " (tools/glyph-table); do not edit.\n"
           "#include \"frontend/window/Glyphs.h\"\n\n"
           "namespace seneschal {\n\n"
           "// clang-format off\n"
           "const std::array<GlyphRows, 256> kGlyphs{{\n";
    for (int b = 0; b < 256; ++b) {
        out << "    {{";
        for (size_t r = 0; r < 16; ++r) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", (*found.glyphs[b])[r]);
            out << (r == 0 ? "" : ", ") << hex;
        }
        char note[16];
        std::snprintf(note, sizeof note, "U+%04X",
                      static_cast<unsigned>(seneschal::cp437ToUnicode[b]));
        out << "}},  // " << b << ' ' << note << '\n';
    }
    out << "}};\n"
           "// clang-format on\n\n"
           "}  // namespace seneschal\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: seneschal-glyph-table FONT.hex GLYPHS.cpp\n");
        return 2;
    }
    Found found;
    std::string error;
    if (!readFont(argv[1], found, error)) {
        std::fprintf(stderr, "seneschal-glyph-table: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    bool complete = true;
    for (int b = 0; b < 256; ++b) {
        if (found.glyphs[b]) continue;
        std::fprintf(stderr, "seneschal-glyph-table: %s has no 8 x 16 glyph for U+%04X%s\n",
                     argv[1], static_cast<unsigned>(seneschal::cp437ToUnicode[b]),
                     found.wide[b] ? " (only a wide one)" : "");
        complete = false;
    }
    if (!complete) return 1;
    const std::string code = tableSource(found, argv[1]);
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(code.data()), code.size());
    // Written atomically, so that a failed build never leaves half a table.
    if (!seneschal::writeFileAtomically(argv[2], bytes, error, seneschal::Backup::none)) {
        std::fprintf(stderr, "seneschal-glyph-table: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
