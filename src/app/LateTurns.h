// Deadlines of turns by house: a turn not taken by its deadline is played by a
// computer, at the house's level, or skipped, as the game says, and the next
// house's turn comes. Whichever program next opens the game settles them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/GameState.h"
#include "state/StateFile.h"

namespace seneschal {

// What settling the deadlines did.
struct LateTurnsSettled {
    int passed = 0;                 // the turns played by the computer or skipped
    std::vector<std::string> news;  // one line for each, to tell the players
    int turnCame = 0;               // the house whose turn came last (0: none, or the year's)
};

// Plays or skips, in order, every turn of the state whose deadline has passed
// by now, in memory; the state says afterwards who is due (the year, after
// the last house). seed draws what a computer's turn draws.
LateTurnsSettled settleLateTurns(GameState& game, StateFileLayout& layout, int64_t now,
                                 uint32_t seed);

// Settles the deadlines of the game at statePath in its file, under the
// game's lock (a turn being played is never late): the state is written when
// a turn passed, what passed is told on standard output and the house whose
// turn came is notified. False, with error set, when the state cannot be read
// or written; a state whose deadlines cannot pass now is no error.
bool settleDeadlinesOf(const std::string& statePath, std::string& error);

// The year's lines of news of the late turns of the year (the state's
// lateTurns), which are then cleared for the next year.
std::vector<std::string> takeLateTurnsNews(const GameState& game, StateFileLayout& layout);

}  // namespace seneschal
