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

}  // namespace seneschal
