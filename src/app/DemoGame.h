// The demo game: a world of four houses, made in code, for trying the game
// without a previous phase program. Difficulty 4, so that every command is
// open; each house has a duke, barons, knights, yeomen, archers, a siege
// engine, a caravan and a wizard on land of its own, and dispatches wait.
#pragma once

#include <string>

#include "state/GameState.h"

namespace seneschal {

// The demo's state: a 40 x 60 map, vassal lists linked in position order,
// occupant codes that agree with the lists.
[[nodiscard]] GameState makeDemoGame();

// The demo's "msg.dat": one dispatch of each kind and more, as many records
// as makeDemoGame() announces in dispatchCount.
[[nodiscard]] std::string demoDispatchText();

// Makes a fresh game directory under the system's temporary directory and
// writes the demo's state ("game.state"), dispatches and help image into it,
// its computer houses at the level (0: the usual one). Its path, or empty with
// error set.
std::string createDemoDirectory(int level, std::string& error);

// Removes the demo's directory when it holds only what the demo put there:
// no journal to go on with, no saved year, no picture. True when it stays.
bool keepDemoDirectory(const std::string& directory);

}  // namespace seneschal
