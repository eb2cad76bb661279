// The phase on the headless platform for the fuzz targets: a game directory of
// its own for the files a target writes, no log, keys from the input.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "support/HeadlessGame.h"

namespace seneschal::fuzz {

// A temporary game directory, made once per process.
const std::string& gameDirectory();
// Writes bytes to a file of the game directory (replacing it).
void writeGameFile(const char* name, std::span<const uint8_t> bytes);

// A phase whose files live in the game directory above.
struct FuzzPhase : HeadlessGame {
    FuzzPhase(const GameState& initial, std::span<const uint8_t> keys)
        : HeadlessGame(initial, keys, gameDirectory()) {}
};

// A small sound game: two houses on a 10 x 12 map, each with a knight.
GameState smallGame();

}  // namespace seneschal::fuzz
