// seneschal: the orders phase of the feudal-houses game.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "app/Headless.h"
#include "app/Installation.h"
#include "app/LeakCheck.h"
#include "app/Live.h"
#include "app/Options.h"
#include "app/WhoseTurn.h"

namespace {

int run(const seneschal::Options& options) {
    using namespace seneschal;
    switch (options.mode) {
        case Mode::help:
            std::fputs(kUsage, stdout);
            return kExitOk;
        case Mode::version:
            std::printf("seneschal %s\n", SENESCHAL_VERSION);
            return kExitOk;
        case Mode::headless:
            return runHeadless(options);
        case Mode::whoseTurn:
            return runWhoseTurn(options);
        case Mode::demo:
            return runDemo(options);
        case Mode::play:
            return runLive(options);
    }
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace seneschal;
    // A file grown past the shell's limit (ulimit -f) is a write that fails,
    // said like a full disk, not a signal that kills the game mid-turn.
    std::signal(SIGXFSZ, SIG_IGN);
    // The game server is a program of its own beside this one, so that the
    // game itself links no network library.
    if (argc >= 2 && std::string_view(argv[1]) == "serve") {
        const std::string server = ownDirectory() + "/seneschal-serve";
        ::execv(server.c_str(), argv + 1);
        std::fprintf(stderr,
                     "seneschal: cannot start %s: %s (it is built where Boost and OpenSSL are "
                     "found: the Debian packages libboost-dev and libssl-dev)\n",
                     server.c_str(), std::strerror(errno));
        return kExitUsage;
    }
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "seneschal: %s\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    // No fault may end the program without a word: whatever is thrown is
    // caught here, once what was opened (the terminal, the lock) has been
    // given back on the way.
    try {
        return run(*options);
    } catch (const std::exception& x) {
        std::fprintf(stderr, "seneschal: stopped on an unexpected error: %s\n", x.what());
    } catch (...) {
        std::fprintf(stderr, "seneschal: stopped on an unexpected error\n");
    }
    return kExitBadFile;
}
