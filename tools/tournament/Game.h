// One tournament game: a new world, its houses seated, played year after
// year with no screen to its end or to the cap, with what each year did
// recorded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/GameState.h"
#include "tournament/Players.h"

namespace seneschal::tournament {

struct GameSetup {
    int index = 0;  // the game's number in the tournament, from 0
    uint32_t seed = 1;
    int houses = 2;
    int rows = kMaxMapRows;
    int cols = kMaxMapCols;
    int difficulty = 4;
    int yearLimit = 0;  // the game's last year, 0 for none
    int yearCap = 500;  // a game still going after this many years is unfinished
    std::array<PlayerKind, kHouseSlots> seats{};  // by house 1..houses
    // Whether the result keeps every year's line, or only the last (a long
    // tournament written neither as JSON nor as a picture needs no more).
    bool keepSeries = true;
};

// A house at the end of a year.
struct HouseYear {
    int32_t total = 0;
    int16_t fief = 0;
    int16_t ducats = 0;
    int16_t strength = 0;
    int16_t holdings = 0;  // villages, towns and castles held
    bool inGame = false;
};

// What a year did: each house's accounts after it, its captures (vassals taken
// in fights and shot by archers) and the holdings taken.
struct YearLine {
    std::array<HouseYear, kHouseSlots> house{};
    int16_t captures = 0;
    int16_t taken = 0;
};

enum class GameEnd : uint8_t {
    oneHouse,     // one house left
    oneAlliance,  // the houses left all allied
    dominion,     // one house holds two thirds of the land
    lastYear,     // the year limit reached
    nobodyLeft,   // no house left
    unfinished,   // still going at the cap
    unsound,      // a year left the state unsound: a fault, never a result
};
inline constexpr int kGameEnds = 7;
inline constexpr std::array<std::string_view, kGameEnds> kGameEndNames{
    "one house", "one alliance", "dominion", "year limit", "nobody left", "unfinished", "unsound"};

struct GameResult {
    GameSetup setup;
    GameEnd end = GameEnd::unfinished;
    int years = 0;  // the years played; the game ended in the last of them
    std::array<bool, kHouseSlots> winner{};
    int winners = 0;
    // Year 0 is the new world; year y the accounts after year y.
    std::vector<YearLine> series;
    // The most years in a row with no capture, no holding taken and no house's
    // fief changed by kStretchPercent of what it was when the stretch began.
    int longestStretch = 0;
    // The vassals captured and the holdings taken over the whole game.
    int captures = 0;
    int taken = 0;
    // The house with the most ducats at the end (the first of equals).
    int richest = 0;
    std::array<std::string, kHouseSlots> names{};
    std::string problem;  // why the game stopped unsound
};

inline constexpr int kStretchPercent = 2;

[[nodiscard]] GameResult playGame(const GameSetup& setup);

// The longest stretch without change in a game's series (see GameResult).
[[nodiscard]] int longestStretch(const std::vector<YearLine>& series, int houses);

// A seed of its own for each part of a game, from the game's seed.
[[nodiscard]] uint32_t mixSeed(uint32_t seed, uint32_t part);

}  // namespace seneschal::tournament
