#include "frontend/terminal/Glyphs.h"

#include "platform/Cp437.h"

namespace seneschal {

namespace {

// clang-format off
// Bytes 0..31, the pictures. On the map: 3 baron '%', 4 knight '+', 6 duke '&',
// 15 castle '@'.
constexpr char kPictures[] =
    " oO%+&&."  "#o#mfjJ@"  "><|!PS_|"  "^v><L-^v";
// Bytes 128..255. On the map: 157 wizard 'Y', 176 forest ':', 208 marsh '=',
// 216 ramparts '#', 235 yeoman 'd', 238 archer 'e', 239 mountain '^',
// 250 clear '.', 251 siege 'v', 254 village 'o'.
constexpr char kHighHalf[] =
    "CueaaaaceeeiiiAA"  // 128..143: accented letters
    "EaAooouuyOUcLYPf"  // 144..159: letters and money
    "aiounNao?--//!<>"  // 160..175
    ":%#|++++++|+++++"  // 176..191: shades and box drawing
    "++++-++++++++=++"  // 192..207
    "=+++++++#++#_||-"  // 208..223: box drawing and blocks
    "aBGpSsutFOWd8fe^"  // 224..239: Greek letters and signs
    "=+><||/~o..vn2o "; // 240..255
// clang-format on
static_assert(sizeof kPictures == 32 + 1 && sizeof kHighHalf == 128 + 1);

constexpr std::array<char, 256> buildStandIns() {
    std::array<char, 256> t{};
    for (int b = 0; b < 32; ++b) t[b] = kPictures[b];
    for (int b = 32; b < 127; ++b) t[b] = static_cast<char>(b);
    t[127] = 'n';  // the house: a town
    for (int b = 128; b < 256; ++b) t[b] = kHighHalf[b - 128];
    return t;
}

}  // namespace

const std::array<char, 256> asciiStandIn = buildStandIns();

char32_t glyphFor(uint8_t byte, bool unicode) {
    if (unicode) return cp437ToUnicode[byte];
    return static_cast<char32_t>(static_cast<unsigned char>(asciiStandIn[byte]));
}

}  // namespace seneschal
