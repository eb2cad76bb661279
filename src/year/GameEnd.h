// The end of a game: one house or one alliance left, one house holding two
// thirds of the land, or the last year played;
// and the final standings as they are printed.
#pragma once

#include <string>

#include "state/GameState.h"
#include "state/YearFields.h"

namespace seneschal {

enum class Outcome {
    goesOn,       // the game goes on to the next year
    oneHouse,     // one house is left in the game
    oneAlliance,  // every house left is allied with every other
    dominion,     // one house holds two thirds of the land the houses hold
    lastYear,     // the year limit is reached
    nobodyLeft,   // no house is left
};

// How the game stands after the year just played (year.gameYear).
[[nodiscard]] Outcome judgeGame(const GameState& game, const YearRecord& year);

// The house that wins the game ended so: the one left, the one that holds two
// thirds of the land, or at the last year the first in standing; 0 for a
// shared victory or none.
[[nodiscard]] int winnerOf(const GameState& game, Outcome outcome);

// The final standings, one house a line in the order of standing, with a
// heading that says who won; several lines of plain text.
[[nodiscard]] std::string finalStandings(const GameState& game, const YearRecord& year,
                                         Outcome outcome);

}  // namespace seneschal
