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

}  // namespace seneschal
