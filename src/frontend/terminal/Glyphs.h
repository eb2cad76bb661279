// The characters of the display as a terminal shows them: code page 437 as
// Unicode where the terminal speaks UTF-8, readable ASCII stand-ins where not.
#pragma once

#include <array>
#include <cstdint>

namespace seneschal {

// One printable ASCII character for each code page 437 byte. The glyphs of the
// map (terrain and vassal kinds) keep distinct stand-ins.
extern const std::array<char, 256> asciiStandIn;

// What to show for a byte: its Unicode character, or its ASCII stand-in.
[[nodiscard]] char32_t glyphFor(uint8_t byte, bool unicode);

// A cell two columns wide, as a 40-column screen draws it: blocks and shades
// fill both columns, half blocks the half they fill; a line that leaves a box
// character to the right goes on through the second column, so that boxes,
// forest, ramparts and bands join up; every other character stands in the
// first column with a blank beside it (full-width forms would read better
// where a font has them, and come out as garbage where it does not).
struct WideGlyph {
    char32_t left;
    char32_t right;
    friend bool operator==(const WideGlyph&, const WideGlyph&) = default;
};
[[nodiscard]] WideGlyph wideGlyphFor(uint8_t byte, bool unicode);

}  // namespace seneschal
