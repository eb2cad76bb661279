// One whole year on a state in memory: the rules of the year played, the game
// judged and the year's fields moved on. The year program runs it between
// reading and writing the files; the tournament runs it year after year.
#pragma once

#include <cstdint>
#include <memory>

#include "state/GameState.h"
#include "state/YearFields.h"
#include "year/GameEnd.h"
#include "year/Year.h"

namespace seneschal {

// Everything a year needs, made before it begins, so that the year itself
// allocates nothing.
struct YearMachine {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    std::unique_ptr<YearWork> work = std::make_unique<YearWork>();
    std::unique_ptr<News> news = std::make_unique<News>();
    Random random;
};

// Plays the year record.gameYear on the machine's state, which must be sound
// (year/Soundness.h) and whose year is due, with the seed. Afterwards the news
// holds the year's dispatches (dispatchCount says how many), and the record
// says what is due next: the next year's orders, or the end (phaseDue ended).
Outcome runYear(YearMachine& machine, YearRecord& record, uint32_t seed);

}  // namespace seneschal
