// The hand-over to the next phase program: started in place of this one with
// the state file's path as its only argument, never through a shell.
#pragma once

#include <string>
#include <string_view>

namespace seneschal {

// Looks the program up in the directory of this executable, then in the
// absolute directories of PATH (never a relative one such as "."), and starts
// it. Returns only when it could not be started, with a message for the player
// in message. self names this program in that message.
void handOver(std::string_view program, const std::string& statePath, std::string& message,
              std::string_view self = "seneschal");

// Where `program` would be started from, or empty when it is found nowhere.
std::string findNextProgram(std::string_view program);

// The hand-over looked up before the phase, so that it takes no memory at the
// end: the program's name and where it was found (empty: nowhere).
struct PreparedHandover {
    std::string program;
    std::string path;
};
[[nodiscard]] PreparedHandover prepareHandover(std::string_view program);
// handOver to the program found before; looked up again should it be gone meanwhile.
void handOver(const PreparedHandover& next, const std::string& statePath, std::string& message,
              std::string_view self = "seneschal");

}  // namespace seneschal
