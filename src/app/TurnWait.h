// seneschal --house N --wait: a player's terminal or window that stays with
// the game. While another house's turn or the year is due it says whose move
// the game waits for; when house N's turn comes it plays it, and then waits
// for the next, until the game ends or the player leaves a turn unfinished.
// Nothing is held while it waits: the other houses play as they would.
#pragma once

#include <functional>

#include "app/Options.h"

namespace seneschal {

// Plays options.house's turns with playTurn (a session on the player's seat)
// as they come; the exit status: 0 at the game's end or when the player left
// a turn, else the first turn's status that is neither 0 nor "not this
// house's turn".
int waitForTurns(const Options& options, const std::function<int()>& playTurn);

}  // namespace seneschal
