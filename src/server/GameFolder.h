// The games a server hosts: one directory each under the games directory,
// named by the administrator, holding the game's state (game.state), what
// the orders phase and the year keep beside it, and the hashes of its
// players' links (game.links). No name a client sends ever reaches here: a
// page's secret is looked up among the hashes (GameIndex), and only a name
// found on the disk is joined to the games directory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameState.h"

namespace seneschal {

inline constexpr const char* kLinksFile = "game.links";
inline constexpr const char* kGameStateFile = "game.state";

// A game's name: 1 to 40 lower-case letters, digits and '-', not starting
// with '-'; so that it is a plain directory name.
[[nodiscard]] bool goodGameName(std::string_view name);

// The hashes of a game's links by house (empty for a house without one).
using LinkHashes = std::array<std::string, kHouseSlots>;

// The game's links file read; false, with error set, when it cannot be.
bool readLinkHashes(const std::string& gameDirectory, LinkHashes& hashes, std::string& error);
// Written in place, atomically.
bool writeLinkHashes(const std::string& gameDirectory, const LinkHashes& hashes,
                     std::string& error);

// The names of the games under the games directory (those with a links file).
[[nodiscard]] std::vector<std::string> gameNames(const std::string& gamesDirectory);

}  // namespace seneschal
