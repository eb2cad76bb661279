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

// What the second column of a wide cell shows for the box characters and
// blocks of bytes 176..223: the block again, or the line that leaves the
// character to the right.
enum class RightHalf : char { blank, same, single, doubled, full };
// clang-format off
constexpr RightHalf kRightHalf[48] = {
    // 176..191: shades, then the box characters without a line to the right
    RightHalf::same,  RightHalf::same,   RightHalf::same,    RightHalf::blank,
    RightHalf::blank, RightHalf::blank,  RightHalf::blank,   RightHalf::blank,
    RightHalf::blank, RightHalf::blank,  RightHalf::blank,   RightHalf::blank,
    RightHalf::blank, RightHalf::blank,  RightHalf::blank,   RightHalf::blank,
    // 192..207: the lines going right, single and double
    RightHalf::single,  RightHalf::single,  RightHalf::single,  RightHalf::single,
    RightHalf::single,  RightHalf::single,  RightHalf::doubled, RightHalf::single,
    RightHalf::doubled, RightHalf::doubled, RightHalf::doubled, RightHalf::doubled,
    RightHalf::doubled, RightHalf::doubled, RightHalf::doubled, RightHalf::doubled,
    // 208..223: the last lines going right, two corners going left, the blocks
    RightHalf::single,  RightHalf::doubled, RightHalf::single,  RightHalf::single,
    RightHalf::doubled, RightHalf::doubled, RightHalf::single,  RightHalf::single,
    RightHalf::doubled, RightHalf::blank,   RightHalf::single,  RightHalf::same,
    RightHalf::same,    RightHalf::blank,   RightHalf::full,    RightHalf::same,
};
// clang-format on

constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kLeftHalfBlock = 221;
constexpr uint8_t kSingleLine = 196;
constexpr uint8_t kDoubleLine = 205;

}  // namespace

const std::array<char, 256> asciiStandIn = buildStandIns();

char32_t glyphFor(uint8_t byte, bool unicode) {
    if (unicode) return cp437ToUnicode[byte];
    return static_cast<char32_t>(static_cast<unsigned char>(asciiStandIn[byte]));
}

WideGlyph wideGlyphFor(uint8_t byte, bool unicode) {
    const char32_t glyph = glyphFor(byte, unicode);
    if (byte < 176 || byte > 223) return {glyph, U' '};
    RightHalf half = kRightHalf[byte - 176];
    // Among the ASCII stand-ins only the lines and corners join: a line goes
    // on as itself, a corner by its line, and '#' for ramparts stays a mark
    // of its own.
    if (!unicode && (half == RightHalf::single || half == RightHalf::doubled) && glyph != U'+') {
        half = glyph == U'-' || glyph == U'=' ? RightHalf::same : RightHalf::blank;
    }
    switch (half) {
        case RightHalf::blank:
            break;
        case RightHalf::same:
            return {glyph, glyph};
        case RightHalf::single:
            return {glyph, glyphFor(kSingleLine, unicode)};
        case RightHalf::doubled:
            return {glyph, glyphFor(kDoubleLine, unicode)};
        case RightHalf::full:
            return {U' ', glyphFor(kFullBlock, unicode)};
    }
    // The left half block fills the first column alone.
    if (byte == kLeftHalfBlock) return {glyphFor(kFullBlock, unicode), U' '};
    return {glyph, U' '};
}

}  // namespace seneschal
