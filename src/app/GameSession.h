// The game session of live play: one loop from the state the player named to
// the end of the game, on one seat (the terminal or the window) that stays
// open all along. It holds the game's lock, starts or resumes each phase's
// journal, plays the due houses' orders, saves them, plays our own year in
// place (or starts a year program that is not ours by name, as the hand-over
// promises), and ends.
#pragma once

#include <string>

#include "app/Options.h"
#include "app/Seat.h"

namespace seneschal {

struct SessionPlace {
    std::string statePath;      // as the player named it
    std::string demoDirectory;  // the demo's fresh game directory, or empty
};

// Plays the game at place.statePath (read and checked here) on seat; the exit status.
int playSession(const Options& options, Seat& seat, const SessionPlace& place);

// The options that the command to go on must repeat, each with a blank before
// it: " --window", " --quiet", " --narrow", " --wide".
[[nodiscard]] std::string optionWords(const Options& options);

}  // namespace seneschal
