// seneschal serve: the game server's command line, and the administrator's
// commands that make a game (serve new) and a house's link anew (serve link).
#pragma once

namespace seneschal {

// argv[0] is "serve". The exit status.
int runServe(int argc, const char* const* argv);

extern const char* const kServeUsage;

}  // namespace seneschal
