// The constant rule tables of the game: keypad steps, the looks, names and sight
// of the vassal kinds, the looks and movement figures of the terrains, and the
// prices of the land works. The same in every game; never part of the state.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace seneschal {

enum VassalKind : int16_t {
    kNoVassal = 0,
    kDuke = 1,
    kBaron = 2,
    kKnight = 3,
    kYeoman = 4,
    kArcher = 5,
    kSiege = 6,
    kCaravan = 7,
    kWizard = 8,
};

enum Terrain : int16_t {
    kClear = 0,
    kForest = 1,
    kStream = 2,
    kMountain = 3,
    kMarsh = 4,
    kFire = 5,
    kStumps = 6,
    kRamparts = 7,
    kSecondClear = 8,  // a second "clear" with a blank glyph; this phase never writes it
    kVillage = 9,
    kTown = 10,
    kCastle = 11,
};
inline constexpr int kTerrainCodes = 12;

// Work codes: which land work a key asked for, also the index into workCost.
enum WorkCode : int16_t {
    kWorkPlant = 1,
    kWorkChop = 2,
    kWorkFire = 3,
    kWorkVillage = 4,  // key V; also the price of a village
    kWorkTown = 5,     // no key; the price of a town
    kWorkChateau = 6,
    kWorkUrban = 7,  // key R
};

// A house gives at most two noble commands a year: knight recruits and elevations.
inline constexpr int kNobleCommandsPerYear = 2;

// clang-format off
// Keypad digit 1..9 -> step; rows grow downwards, so 8 is up and 2 is down.
//                                         -   1   2   3   4  5  6   7   8   9
inline constexpr std::array<int16_t, 10> dirRowStep{0, +1, +1, +1, 0, 0, 0, -1, -1, -1};
inline constexpr std::array<int16_t, 10> dirColStep{0, -1, 0, +1, -1, 0, +1, -1, 0, +1};

// Vassal kinds 1..8.
//                                                 -    duke  baron knight yeoman archer siege caravan wizard
inline constexpr std::array<std::string_view, 9> kindName{
    "", "duke", "baron", "knight", "yeoman", "archer", "siege", "caravan", "wizard"};
// Code page 437 glyphs: spade, heart, diamond, delta, epsilon, root, dollar, yen.
// Entries 9..15 exist but no kind uses them.
inline constexpr std::array<uint8_t, 16> kindGlyph{0, 6, 3, 4, 235, 238, 251, 36, 157,
                                                   0, 0, 0, 0, 0,   0,   0};
// Half-width of the square a vassal sees; +2 on a mountain.
inline constexpr std::array<int16_t, 10> kindSight{0, 6, 5, 4, 2, 2, 1, 2, 5, 0};

// Terrain codes 0..11; the movement tables run to 15 (chance 0, cost 2 there).
inline constexpr std::array<std::string_view, kTerrainCodes> terrainName{
    "clear", "forest", "stream",  "mountain", "marsh", "fire",
    "stumps", "ramparts", "clear", "village", "town",  "castle"};
//                      clear forest stream mount marsh fire stumps ramp clear2 vill town castle
inline constexpr std::array<uint8_t, kTerrainCodes> terrainGlyph{
                        250,  176,   126,   239,  208,  42,  34,    216, 0,     254, 127, 15};
// Text colour 0..7; every user draws it bright, as terrainColor + 8.
inline constexpr std::array<uint8_t, kTerrainCodes> terrainColor{
                        2,    2,     1,     7,    3,    4,   2,     6,   0,     6,   6,   6};
inline constexpr std::array<int16_t, 16> terrainMoveChance{
                        90,   75,    45,    60,   40,   50,  80,    25,  0,     60,  50,  40,
                        0, 0, 0, 0};
inline constexpr std::array<int16_t, 16> terrainMoveCost{
                        2,    3,     4,     4,    5,    4,   2,     4,   3,     3,   4,   4,
                        2, 2, 2, 2};

// Price in ducats of each work code 1..10.
//                                         -  P   T   F   V   town C   R   -  -  -
inline constexpr std::array<int16_t, 11> workCost{0, 40, 10, 10, 50, 60, 90, 50, 0, 0, 0};
// clang-format on

// The terrain's name for messages and the status line; a code outside the table has none.
// Look-ups for codes that come with the state: a code outside a table reads as
// no name, no glyph and no sight, never past the table's end.
[[nodiscard]] constexpr bool knownTerrain(int terrain) {
    return terrain >= 0 && terrain < kTerrainCodes;
}
[[nodiscard]] constexpr bool knownKind(int kind) {
    return kind >= 0 && kind < static_cast<int>(kindName.size());
}
[[nodiscard]] constexpr std::string_view terrainNameOf(int terrain) {
    return knownTerrain(terrain) ? terrainName[terrain] : std::string_view{};
}
[[nodiscard]] constexpr std::string_view kindNameOf(int kind) {
    return knownKind(kind) ? kindName[kind] : std::string_view{};
}
[[nodiscard]] constexpr uint8_t kindGlyphOf(int kind) {
    return kind >= 0 && kind < static_cast<int>(kindGlyph.size()) ? kindGlyph[kind] : 0;
}
[[nodiscard]] constexpr int kindSightOf(int kind) {
    return kind >= 0 && kind < static_cast<int>(kindSight.size()) ? kindSight[kind] : 0;
}

// Colours: house h's colour is text colour h; every colour of the houses and of
// the land is drawn bright, 8 above it.
[[nodiscard]] constexpr int brightColour(int colour) {
    return colour + 8;
}
// A known terrain's colour as it is drawn.
[[nodiscard]] constexpr int terrainBrightColour(int terrain) {
    return brightColour(terrainColor[terrain]);
}

}  // namespace seneschal
