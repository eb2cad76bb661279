// A new random world, ready to play: terrain in natural clusters, each house's
// starting land around its noble with a few vassals, lists linked, prices,
// treasuries and names set. The same seed gives the same world on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/GameState.h"

namespace seneschal {

// The price of a vassal of each kind, as a usual game sets it.
// clang-format off
//                                                       -  duke baron knight yeoman archer siege caravan wizard
inline constexpr std::array<int16_t, kKindSlots> kUsualRecruitCost{0, 150, 100,  50,    10,    20,    40,   30,     60};
// clang-format on
inline constexpr int16_t kStartingDucats = 500;
// Room on the free-slot stack for every record, entry 0 included.
inline constexpr int kUsualFreeSlotsLength = kRecords;

struct NewWorldOptions {
    uint32_t seed = 1;
    int houses = 4;            // 1..6
    int rows = kMaxMapRows;    // 1..40
    int cols = kMaxMapCols;    // 1..60
    int difficulty = 2;        // 1..4
    int players = kMaxHouses;  // houses 1..players are led by players, the rest by the year
};

// Checks the options; false with a message naming the bad one.
bool validNewWorldOptions(const NewWorldOptions& options, std::string& error);

// Links every house's vassals (the records in use above the head records)
// into its list in position order: ascending rows, and columns within a row.
void linkListsInPositionOrder(GameState& game);

// An empty world for a game put together by hand: rows x cols of clear
// nobody's land, one house for each name (house 1 first), each playing with
// its number as its standing and the given treasury, the usual prices, no
// vassal and no order.
GameState emptyWorld(int rows, int cols, std::span<const std::string_view> names, int ducats,
                     int difficulty);

// Places a new vassal of house on (row, col) as the other phases do: the next
// never-used record, the cell's occupant code (the cell becomes the house's
// land), and the record linked into the house's list at its place in position
// order. Returns the record, or 0 when no record is left.
int placeVassal(GameState& game, int house, int kind, int row, int col);

// Fills game with a new world for valid options. A map too small for every
// house leaves the last houses without land or vassals; they still take turns.
void makeNewWorld(const NewWorldOptions& options, GameState& game);

}  // namespace seneschal
