#include "app/YearProgram.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

#include "app/Handover.h"
#include "app/Installation.h"
#include "app/Notify.h"
#include "app/Options.h"
#include "app/StateLock.h"
#include "app/YearPlay.h"
#include "platform/FileIo.h"

namespace seneschal {

const char* const kYearUsage =
    "Usage: seneschal-year [OPTION]... [STATE]\n"
    "Play out a year of a hot-seat game of feudal houses on the state file STATE\n"
    "(game.state unless named), whose orders have been given: the computer houses'\n"
    "orders, every march and fight, the land, the treasuries and the alliances.\n"
    "Then write the year's news (msg.dat, beside STATE) and STATE, and start\n"
    "seneschal STATE for the next year's orders, or print the final standings when\n"
    "the game is over. In a game played by house (seneschal --house N) it starts\n"
    "nothing and says whose turn comes. The orders phase starts this program as\n"
    "yup or yeval.\n"
    "\n"
    "Options:\n"
    "  --once          play one year and stop, starting nothing\n"
    "  --seed S        the random seed, 0..4294967295 (default: the clock); the\n"
    "                  same seed gives the same year\n"
    "  --help          show this text and stop\n"
    "  --version       show the version and stop\n"
    "\n"
    "Exit status: 0 played (or the game has ended), 1 a state the year cannot\n"
    "play, 2 bad command line, 3 next program not started.\n";

std::optional<YearOptions> parseYearOptions(int argc, const char* const* argv, std::string& error) {
    YearOptions o;
    bool statePathGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            o.mode = YearOptions::Mode::help;
        } else if (a == "--version") {
            o.mode = YearOptions::Mode::version;
        } else if (a == "--once") {
            o.once = true;
        } else if (a == "--seed") {
            if (i + 1 >= argc) {
                error = "--seed needs a value";
                return std::nullopt;
            }
            const std::optional<long long> seed = wholeNumber(argv[++i], 0, 4294967295LL);
            if (!seed) {
                error = "--seed takes a number 0..4294967295";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(*seed);
        } else if (!takeStateWord(a, o.statePath, statePathGiven, error)) {
            return std::nullopt;
        }
    }
    return o;
}

int runYearProgram(const YearOptions& options) {
    switch (options.mode) {
        case YearOptions::Mode::help:
            std::fputs(kYearUsage, stdout);
            return kExitOk;
        case YearOptions::Mode::version:
            std::printf("seneschal-year %s\n", SENESCHAL_VERSION);
            return kExitOk;
        case YearOptions::Mode::play:
            break;
    }
    const uint32_t seed = options.seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    std::string error;
    // The file the state is, once the links that may be followed are: its
    // lock and msg.dat are beside it.
    const std::string gameState = resolveLinks(options.statePath, error);
    if (gameState.empty()) {
        std::fprintf(stderr, "seneschal-year: %s: %s\n", options.statePath.c_str(), error.c_str());
        return kExitBadFile;
    }
    // One program at a time on a game: not the year while its orders are being given.
    std::optional<StateLock> lock = StateLock::take(gameState, error);
    if (!lock) {
        std::fprintf(stderr, "seneschal-year: %s\n", error.c_str());
        return kExitBadFile;
    }
    auto machine = std::make_unique<YearMachine>();
    StateFileLayout layout;
    YearPlayed run;
    if (!loadYearState(options.statePath, *machine, layout, error) ||
        !playYearOnState(*machine, layout, options.statePath, gameState, seed, run, error)) {
        std::fprintf(stderr, "seneschal-year: %s\n", error.c_str());
        return kExitBadFile;
    }
    // The orders phase that follows takes the lock for itself.
    lock->release();
    std::printf("%s\n", run.report.c_str());
    // Played by house, nobody's screen gets every house's turn: the state
    // waits for the first player house, which is told.
    if (!run.turnComes.empty()) {
        std::printf("%s\n", run.turnComes.c_str());
        if (!notifyTurn(gameState, run.houseDue, error)) {
            std::fprintf(stderr, "seneschal-year: %s\n", error.c_str());
        }
    }
    if (run.ended || options.once || run.houseDue != 0) return kExitOk;
    std::fflush(nullptr);  // the orders phase takes over this process
    // It hears a closed output as any program does (yearMain ignores it for the year alone).
    std::signal(SIGPIPE, SIG_DFL);
    std::string message;
    handOver("seneschal", options.statePath, message, "seneschal-year");
    std::fprintf(stderr, "seneschal-year: %s\n", message.c_str());
    return kExitNoNextProgram;
}

}  // namespace seneschal
