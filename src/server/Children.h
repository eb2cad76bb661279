// The programs the server starts, never through a shell: a house's turn
// (seneschal --served --house N, on a sequenced socket at descriptor 3),
// seneschal --whose-turn to pass deadlines and play a year whose orders are
// in, and seneschal-state to make a new game. Their standard input is
// /dev/null. What the server's children say goes to its standard error, the
// administrator's log beside its own lines, never to its standard output,
// which a caller may read only the first line of (the address).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace seneschal {

struct Child {
    pid_t pid = 0;    // 0 when it could not be started (error says why)
    int socket = -1;  // the server's end of a turn's socket
    std::string error;
};

// Starts program with its arguments; with toLog, its output goes to the log.
[[nodiscard]] Child startProgram(const std::string& program, const std::vector<std::string>& args,
                                 bool toLog = false);
// Starts house's turn of the state at statePath in the web page.
[[nodiscard]] Child startTurn(const std::string& seneschal, const std::string& statePath,
                              int house);
// Starts a program and waits for it; its exit status, or -1.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               std::string& error);

}  // namespace seneschal
