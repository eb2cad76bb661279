// Telling a house that its turn has come: the administrator's command of the
// game (app/GameAdmin.h) is started with the house's number and the game's
// state file as its arguments, never through a shell, so that a host can send
// a mail or a chat message. It runs on its own, with the player's own rights
// (never the game's group), no input, its output to nowhere and an
// environment of its own, and nobody waits for it.
#pragma once

#include <string>

namespace seneschal {

// Runs the command of the admin file of gameState for house, if there is one.
// False, with the reason in error, when one is set but cannot be started.
bool notifyTurn(const std::string& gameState, int house, std::string& error);

}  // namespace seneschal
