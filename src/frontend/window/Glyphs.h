// The shapes of the display's 256 characters: 16 rows of 8 pixels each, the
// leftmost pixel in the high bit. The table is made by the build from the
// font of GNU Unifont (tools/glyph-table), through the code page 437 table.
#pragma once

#include <array>
#include <cstdint>

namespace seneschal {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using GlyphRows = std::array<uint8_t, kGlyphHeight>;

extern const std::array<GlyphRows, 256> kGlyphs;

}  // namespace seneschal
