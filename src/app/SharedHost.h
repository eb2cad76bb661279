// seneschal-host: the one way a player reaches a game on a shared host. It is
// installed setgid for the games group, which owns the games' files and which
// no player is in; it plays the caller's own house's turn (the Unix user the
// game's admin file binds to it), or says whose turn it is, and nothing else.
//
// It trusts nothing of its caller: it takes a game's name, never a path; the
// games and the programs it starts are where the installation put them, found
// from its own file, which must lie in directories only root can change (a
// link of the program made elsewhere finds nothing); the environment is
// replaced by one of its own (TERM and the locale kept when they are plain
// words), the umask set, every file descriptor but the three standard ones
// closed (those opened on /dev/null when missing), every signal's handling
// reset and none blocked, core dumps off.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace seneschal {

struct HostRequest {
    std::string game;          // the game's name: a directory of the games directory
    std::optional<int> house;  // which of the caller's houses, when they lead several
    bool whoseTurn = false;
    std::vector<std::string> display;  // --quiet, --wide, --narrow, --resume, --fresh, --wait
};

// Parses the command line; nothing, with error set, when it is not one.
std::optional<HostRequest> parseHostRequest(int argc, const char* const* argv, std::string& error);

// A game's name: 1..32 of a-z, 0-9, _ and -, not beginning with -.
[[nodiscard]] bool gameName(const std::string& name);

// Whether the directory and every one above it belong to root and only root
// may change them. With stickyAbove a sticky directory (such as /tmp) will do
// above the first, since nobody but root may replace root's entries in it.
[[nodiscard]] bool rootsOwn(const std::string& directory, bool stickyAbove, std::string& why);

// The whole program; its exit status.
int runSharedHost(int argc, char** argv);

}  // namespace seneschal
