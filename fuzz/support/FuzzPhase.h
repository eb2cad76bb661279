// The phase on the headless platform for the fuzz targets: a game directory of
// its own for the files a target writes, no log, keys from the input.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/HeadlessSpeaker.h"
#include "phase/Phase.h"

namespace seneschal::fuzz {

// A temporary game directory, made once per process.
const std::string& gameDirectory();
// Writes bytes to a file of the game directory (replacing it).
void writeGameFile(const char* name, std::span<const uint8_t> bytes);

struct FuzzPhase {
    FuzzPhase(const GameState& initial, std::span<const uint8_t> keys);
    std::unique_ptr<GameState> game;
    std::unique_ptr<TurnState> turn = std::make_unique<TurnState>();
    std::unique_ptr<TextDisplay> display = std::make_unique<TextDisplay>();
    ScreenLog log{nullptr};
    HeadlessKeyboard keyboard;
    HeadlessSpeaker speaker{log};
    FixedClock clock{0};
    Random random;
    GameFiles files{gameDirectory()};
    Platform io{*display, keyboard, speaker, clock, random, files};
    Phase phase{*game, *turn, io};
};

// A small sound game: two houses on a 10 x 12 map, each with a knight.
GameState smallGame();

}  // namespace seneschal::fuzz
