// Code page 437, the character set of the display, as Unicode.
#pragma once

#include <array>
#include <cstdint>

namespace seneschal {

// Bytes 1..31 and 127 are their pictures (smileys, suits, arrows, the house);
// byte 0 is a blank.
extern const std::array<char32_t, 256> cp437ToUnicode;

// Writes the UTF-8 form of a code point into out (at least 4 bytes); returns the length.
int encodeUtf8(char32_t codePoint, char* out);

}  // namespace seneschal
