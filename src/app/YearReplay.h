// The view of the last year (F5, a key the game never reads): the house whose
// turn it is watches the year played out on a map view like its own, drawn
// on display page 3, which the game does not use: its vassals' ways and what
// they could see at each step, a round at a time (a quarter of a second a
// round; a key skips to the end), then any key gives the game back its page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/YearBook.h"
#include "frontend/LiveFrontEnd.h"
#include "state/GameState.h"
#include "state/Phase.h"
#include "state/TurnState.h"
#include "year/YearEvents.h"

namespace seneschal {

inline constexpr int kReplayPage = 3;
inline constexpr int kReplayRoundMs = 250;

// The year as the session keeps it: the map before it and what happened.
struct YearSeen {
    std::unique_ptr<GameState> before = std::make_unique<GameState>();
    const YearEvents* events = nullptr;  // the year's record; null before any year is played
    int gameYear = 0;
};

// The lines of the events a house may know of, for the view's rows.
struct ReplayLines {
    std::array<std::array<char, 41>, 3> text{};
    std::array<uint8_t, 3> colour{};
    int count = 0;
};

class YearReplay {
  public:
    // The view of `year` for the house whose turn `phase` is: phase gives the
    // house, its view of the map and the machine (display, clock) drawn on;
    // screen shows it and gives the keys.
    YearReplay(const YearSeen& year, const Phase& phase, LiveFrontEnd& screen);
    void showView();

    // For tests: every round drawn with no wait for the clock or a key.
    void playAtOnce() { atOnce_ = true; }

  private:
    void drawRound(int round, bool last);
    // The events of the round put on the map; the lines the house knows of.
    void applyRound(int round, ReplayLines& lines);
    // Waits a round's time; true when a key was pressed meanwhile.
    bool waitRound();

    const YearSeen& year_;
    const Phase& phase_;
    LiveFrontEnd& screen_;
    // The map as the year goes on, and the house's sight of it.
    std::unique_ptr<GameState> game_ = std::make_unique<GameState>();
    std::unique_ptr<TurnState> turn_ = std::make_unique<TurnState>();
    bool atOnce_ = false;
};

// The last year of the book, to be seen on the map of the state now: the map
// before it from the book, the rest from now. False, with no events, when the
// book has no year or one of another map or another count of houses.
bool seeYearIn(const YearBook& book, const GameState& now, YearSeen& seen);

}  // namespace seneschal
