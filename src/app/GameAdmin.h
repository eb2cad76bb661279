// The administrator's file of a game, beside its state (game.state.admin): the
// command that tells a house its turn has come, and, on a shared host, the
// Unix user who leads each player house. Only the administrator writes it, so
// it is read only when it says so itself: a regular file reached without a
// link, owned by root or by the owner of the game directory, and writable by
// nobody else.
//
//     # game.state.admin
//     notify /usr/local/bin/seneschal-turn-mail
//     player 1 alice
//     player 2 bob
#pragma once

#include <array>
#include <string>

#include "state/GameState.h"

namespace seneschal {

struct GameAdmin {
    bool present = false;  // the file is there, and trusted
    std::string notify;    // an absolute path, or empty
    // The user who leads each house, by name; empty for none.
    std::array<std::string, kHouseSlots> players{};
};

[[nodiscard]] inline std::string adminPathFor(const std::string& gameState) {
    return gameState + ".admin";
}

// Reads the admin file of the state file gameState (links followed already).
// A missing file is no error (present false); a file that is not to be
// trusted, or does not read as one, is refused with the reason in error.
bool readGameAdmin(const std::string& gameState, GameAdmin& admin, std::string& error);

}  // namespace seneschal
