// The tournament's table: what the games say of each player, how they ended,
// how long they ran and how long nothing changed, the wins by house number
// against what the seats give, and how often the richest house won.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tournament/Game.h"
#include "tournament/Stats.h"

namespace seneschal::tournament {

struct PlayerScore {
    PlayerKind kind{};
    int games = 0;    // games it held a seat in
    int seats = 0;    // houses it led, over all games
    double wins = 0;  // a shared victory split among its winners
    Interval interval;
};

struct HouseScore {
    int games = 0;  // games the house number was seated in
    double wins = 0;
    double expected = 0;  // by the seats: each player's wins per seat, shared by the game's houses
};

struct Summary {
    int games = 0;
    std::vector<PlayerScore> players;
    std::array<int, kGameEnds> ends{};
    double meanLength = 0, medianLength = 0, p95Length = 0, maxLength = 0;
    double meanStretch = 0, maxStretch = 0;
    int longStretchGames = 0;  // games with a stretch of kLongStretch years or more
    std::array<HouseScore, kHouseSlots> houses{};
    double chiSquared = 0;
    int degrees = 0;
    double pValue = 1;
    int limitGames = 0;  // games ended by the year limit
    int richestWon = 0;  // of those, the games the richest house won
};

inline constexpr int kLongStretch = 30;

// The summary of the games for the players in the order named (each kind once).
[[nodiscard]] Summary summarize(const std::vector<GameResult>& games,
                                const std::vector<PlayerKind>& players);
[[nodiscard]] std::string formatTable(const Summary& summary);

}  // namespace seneschal::tournament
