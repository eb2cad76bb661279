// seneschal --house N --wait: a player's terminal or window that stays with
// the game. While another house's turn or the year is due it says whose move
// the game waits for; when house N's turn comes it plays it, and then waits
// for the next, until the game ends or the player leaves a turn unfinished.
// Nothing is held while it waits: the other houses play as they would.
#pragma once

#include <functional>
#include <string>

#include "app/Options.h"

namespace seneschal {

// Where the wait is seen, beside the lines it prints to standard output: in a
// terminal nowhere more; in a window, which stays open between the turns, in
// its title.
class WaitingSeat {
  public:
    virtual ~WaitingSeat() = default;
    // Whose move the game waits for, in a few words. False, the reason said,
    // when the seat cannot be had (no window can be opened).
    [[nodiscard]] virtual bool showWaiting(const std::string& heading) = 0;
    // Lets about ms milliseconds pass; false once the player has closed it.
    [[nodiscard]] virtual bool idle(int ms) = 0;
};

// Plays options.house's turns with playTurn (a session on the player's seat)
// as they come; the exit status: 0 at the game's end or when the player left
// a turn, kExitWindowClosed when the player closed the seat while it waited,
// else the first turn's status that is neither 0 nor "not this house's turn".
int waitForTurns(const Options& options, const std::function<int()>& playTurn, WaitingSeat& seat);

}  // namespace seneschal
