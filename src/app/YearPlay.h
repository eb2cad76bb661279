// One year of our own played on a state in memory and saved: msg.dat first,
// then the state. The year program does it between reading the state and
// starting the next orders phase; the game session does it in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/YearBook.h"
#include "state/StateFile.h"
#include "year/YearRun.h"

namespace seneschal {

// What a year has done.
struct YearPlayed {
    bool ended = false;  // the game ended with this year
    int gameYear = 0;    // the year played
    std::string report;  // the year's summary, or the final standings
    // In a game played by house, the first player house's turn that the state
    // now waits for, and what to tell of it; 0 at one sitting.
    int houseDue = 0;
    std::string turnComes;
    // The record of the years with this one in it (app/YearBook.h), as written
    // beside the state; when it could not be read or written, report says so.
    std::unique_ptr<YearBook> book = std::make_unique<YearBook>();
};

// "Year 14 is played out: 10 captured, 2 shot, 1 holding taken."
[[nodiscard]] std::string yearSummary(int gameYear, const News& news);

// Reads the state at statePath into the machine. False, with the reason in
// error, when it cannot be read.
bool loadYearState(const std::string& statePath, YearMachine& machine, StateFileLayout& layout,
                   std::string& error);

// Plays the year due on the machine's state (read from statePath, which is the
// file gameState) and writes msg.dat beside it, then the state, then the
// record of the years. False, with the reason in error and nothing written,
// when the state's year is not due or the state cannot be played.
bool playYearOnState(YearMachine& machine, StateFileLayout& layout, const std::string& statePath,
                     const std::string& gameState, uint32_t seed, YearPlayed& played,
                     std::string& error);

}  // namespace seneschal
