// Code page 437, the character set of the display, as Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace seneschal {

// Bytes 1..31 and 127 are their pictures (smileys, suits, arrows, the house);
// byte 0 is a blank.
extern const std::array<char32_t, 256> cp437ToUnicode;

// The code page 437 byte of a character, or nothing when the display has no
// such character. Plain ASCII characters are their own byte.
[[nodiscard]] std::optional<uint8_t> cp437ByteOf(char32_t codePoint);
// The key a typed character gives: its code page 437 byte, but never a control
// byte (1..31, 127), whose pictures (the card suits, the arrows, the house)
// would otherwise type Backspace, Enter or ESC.
[[nodiscard]] std::optional<uint8_t> typedCp437Byte(char32_t codePoint);

// Writes the UTF-8 form of a code point into out (at least 4 bytes); returns the length.
int encodeUtf8(char32_t codePoint, char* out);

// Text of code page 437 bytes (a house's name, a line of the chronicle) as UTF-8.
[[nodiscard]] std::string utf8OfCp437(std::string_view text);
// The same, safe inside markup (HTML, SVG): <, >, &, " and ' written as
// character references.
void appendMarkupText(std::string& out, std::string_view cp437);

}  // namespace seneschal
