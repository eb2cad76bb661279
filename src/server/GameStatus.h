// What the server knows of a game at a moment, read from its state file each
// time it may have changed: whose move it is, the deadline, the houses'
// standings; and the same as the text the page shows while it waits.
#pragma once

#include <cstdint>
#include <string>

namespace seneschal {

struct GameStatus {
    bool readable = false;  // false: error says why the state could not be read
    std::string error;
    bool ended = false;
    bool yearDue = false;  // the orders are all in and the year is not played
    int due = 0;           // the player house whose turn it is, 0 for none
    int64_t deadline = 0;  // when that turn passes, 0 for never
    std::string json;      // for the page: {"year":..,"due":..,"houses":[..]}
};

// The state at path, read.
[[nodiscard]] GameStatus readGameStatus(const std::string& statePath);

// The text as a JSON string, quotes included.
[[nodiscard]] std::string jsonString(const std::string& text);

}  // namespace seneschal
