// seneschal-year, also started as yup and yeval: plays out a game year on a
// state file (docs/year.md), writes msg.dat and the state, and starts the next
// year's orders phase.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace seneschal {

struct YearOptions {
    enum class Mode { play, help, version } mode = Mode::play;
    std::string statePath = "game.state";
    std::optional<uint32_t> seed;  // --seed: the same seed gives the same year
    bool once = false;             // --once: stop after the year, start nothing
};

extern const char* const kYearUsage;

// Parses argv; on a bad command line returns nothing and sets error.
std::optional<YearOptions> parseYearOptions(int argc, const char* const* argv, std::string& error);

// The whole program; returns its exit status (0 played or ended, 1 a state it
// cannot play, 2 a bad command line, 3 the next program not started).
int runYearProgram(const YearOptions& options);

}  // namespace seneschal
