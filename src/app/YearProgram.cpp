#include "app/YearProgram.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

#include "app/Handover.h"
#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/LateTurns.h"
#include "app/Notify.h"
#include "app/Options.h"
#include "app/StateLock.h"
#include "platform/FileIo.h"
#include "state/StateFile.h"
#include "state/YearFields.h"
#include "year/GameEnd.h"
#include "year/News.h"
#include "year/Soundness.h"
#include "year/Year.h"
#include "year/YearRun.h"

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

namespace {

// What a year run has done.
struct YearRun {
    bool ended = false;  // the game ended with this year
    std::string report;  // what to tell the player: the year's summary or the final standings
    // In a game played by house, the first player house's turn that the state
    // now waits for, and what to tell of it; 0 at one sitting.
    int houseDue = 0;
    std::string turnComes;
};

std::string yearSummary(const YearRecord& year, const News& news) {
    int captures = 0;
    int shots = 0;
    int holdings = 0;
    for (int i = 0; i < news.count; ++i) {
        const int kind = news.items[i].dispatchKind;
        captures += kind == kDispatchCapture ? 1 : 0;
        shots += kind == kDispatchShot ? 1 : 0;
        holdings += kind == kDispatchHolding ? 1 : 0;
    }
    return "Year " + std::to_string(year.gameYear) + " is played out: " + std::to_string(captures) +
           " captured, " + std::to_string(shots) + " shot, " + std::to_string(holdings) +
           " holdings taken.";
}

// Plays one year of the state at statePath, which is the file gameState, and
// writes msg.dat and the state. False, with the reason in error and nothing
// written, when the state cannot be played.
bool playYearOf(const std::string& statePath, const std::string& gameState, uint32_t seed,
                YearRun& run, std::string& error) {
    YearMachine m;
    StateFileLayout layout;
    if (!readStateFile(statePath, *m.game, layout, error) ||
        !(error = yearFieldsProblem(layout)).empty()) {
        error = statePath + ": " + error;
        return false;
    }
    YearRecord year = readYearRecord(layout);
    if (year.phaseDue == PhaseDue::orders && year.present) {
        // The year before this one has been played out, or the game has just begun.
        error = "the orders of year " + std::to_string(year.gameYear) +
                " are not given yet: it is the houses' turn to give their orders (start " +
                commandFor("seneschal") + " " + shellWord(statePath) + ")";
        return false;
    }
    if (year.phaseDue == PhaseDue::ended) {
        error = "the game has ended; start a new one with " + commandFor("seneschal-state") +
                " new -o game.state";
        return false;
    }
    if (const std::string problem = unsoundness(*m.game); !problem.empty()) {
        error = statePath + ": the year cannot be played on this state: " + problem;
        return false;
    }

    const YearRecord played = year;
    const Outcome outcome = runYear(m, year, seed);
    run.ended = outcome != Outcome::goesOn;
    run.report = run.ended ? finalStandings(*m.game, year, outcome) : yearSummary(played, *m.news);
    writeYearRecord(layout, year);
    // The turns of this year that were not taken in time are told with it,
    // and next year's first turn runs from now.
    for (const std::string& line : takeLateTurnsNews(*m.game, layout)) run.report += "\n" + line;
    if (TurnRecord turns = readTurnRecord(layout); turns.byHouse) {
        turns.turnSince = timeNow();
        writeTurnRecord(layout, turns);
    }

    // The news first and the state last: until the state is replaced it still
    // says that its year is due, and a year cut off is played again whole.
    std::string text;
    formatNews(*m.news, text);
    // The news belongs in the game directory, the state's own: a new file
    // there, renamed over the name msg.dat itself, never written through a
    // link that stands at that name.
    const std::string newsPath = splitPath(gameState).directory + "/msg.dat";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!writeFileAtomically(newsPath, {bytes, text.size()}, error, Backup::none, Links::refuse)) {
        error = newsPath + ": " + error;
        return false;
    }
    if (!writeStateFile(statePath, *m.game, layout, error)) {
        error = statePath + ": " + error;
        return false;
    }
    if (const TurnRecord turns = readTurnRecord(layout); turns.byHouse && !run.ended) {
        run.houseDue = dueHouse(*m.game, turns);
        if (run.houseDue != 0) run.turnComes = turnComesMessage(*m.game, run.houseDue, statePath);
    }
    return true;
}

}  // namespace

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
    YearRun run;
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
    if (!playYearOf(options.statePath, gameState, seed, run, error)) {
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
