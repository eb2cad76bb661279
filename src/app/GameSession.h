// The game session: one loop from the state the player named to the end of
// the game, on one seat (the terminal, the window, or the headless run's key
// script and screen log) that stays open all along. It holds the game's lock,
// starts or resumes each phase's journal, plays the due houses' orders, saves
// them, plays our own year in place (or starts a year program that is not
// ours by name, as the hand-over promises), and ends.
#pragma once

#include <string>

#include "app/Options.h"
#include "app/Seat.h"

namespace seneschal {

struct SessionPlace {
    std::string statePath;      // as the player named it
    std::string demoDirectory;  // the demo's fresh game directory, or empty
    // Where the orders are saved (headless --out); empty for the state itself.
    std::string savePath;
};

// Plays the game at place.statePath (read and checked here) on seat; the exit
// status. Every way of playing comes here: the terminal, the window and the
// headless run.
int playSession(const Options& options, Seat& seat, const SessionPlace& place);

// The options that the command to go on must repeat, each with a blank before
// it: " --window", " --quiet", " --narrow", " --wide".
[[nodiscard]] std::string optionWords(const Options& options);

}  // namespace seneschal
