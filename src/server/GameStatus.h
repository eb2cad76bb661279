// What the server knows of a game at a moment, read from its state file each
// time it may have changed: whose move it is, the deadline, the houses'
// standings; and the same as the text the page shows while it waits, with
// each house's chronicle of the last years from the record of the years, for
// that house's page alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/GameState.h"

namespace seneschal {

struct GameStatus {
    bool readable = false;  // false: error says why the state could not be read
    std::string error;
    bool ended = false;
    bool yearDue = false;  // the orders are all in and the year is not played
    int due = 0;           // the player house whose turn it is, 0 for none
    int64_t deadline = 0;  // when that turn passes, 0 for never
    std::string json;      // for the page: {"year":..,"due":..,"houses":[..]}
    // By house: [{"year":..,"text":..,"heading":..},..], the newest year first.
    std::array<std::string, kHouseSlots> chronicles;
};

// How much of a house's chronicle the waiting page shows: its last years, at
// most so many lines.
inline constexpr int kChronicleYearsShown = 3;
inline constexpr size_t kChronicleLinesShown = 120;

// The state at path, read, and with chronicles the record of the years beside
// it (only for a game with a page open: the server holds nothing more of the rest).
[[nodiscard]] GameStatus readGameStatus(const std::string& statePath, bool chronicles);

// The text as a JSON string, quotes included.
[[nodiscard]] std::string jsonString(const std::string& text);

}  // namespace seneschal
