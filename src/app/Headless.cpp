#include "app/Headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/Journal.h"
#include "app/LateTurns.h"
#include "app/Notify.h"
#include "app/StateLock.h"
#include "app/YearGate.h"
#include "frontend/headless/HeadlessMachine.h"
#include "phase/Driver.h"
#include "platform/FileIo.h"
#include "state/StateFile.h"
#include "state/YearFields.h"

namespace seneschal {

namespace {

// Far more keys than any script needs; a larger file is not a key script.
constexpr size_t kMaxScriptBytes = size_t{64} << 20;

// A script may be a pipe (a shell's process substitution) as well as a file,
// so it is read as a stream.
bool readKeys(const std::string& path, std::vector<uint8_t>& keys) {
    const FileHandle fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    std::string error;
    return fd.open() && readToEnd(fd.get(), kMaxScriptBytes, keys, error);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};

// Says at once that the orders are no longer kept: there is no frame to say it on.
class JournalLossOnStderr final : public JournalWatcher {
  public:
    void journalLost(const Journal& journal) override {
        std::fprintf(stderr, "seneschal: %s.\n", journalLossReport(journal).c_str());
    }
};

// With no one to ask, a matching journal is resumed only when --resume says so.
bool answerFromOptions(size_t, const void* context) {
    return static_cast<const Options*>(context)->resume == Options::Resume::yes;
}

}  // namespace

namespace {

// What a headless run reads before it starts: the keys, the state and the log.
struct Inputs {
    std::vector<uint8_t> keys;
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::unique_ptr<std::FILE, FileCloser> logFile;
    TurnPlan plan;  // the houses this run plays
};

// Reads them; an exit status when one of them cannot be had.
std::optional<int> openInputs(const Options& options, Inputs& in) {
    if (options.keysPath != "-" && !readKeys(options.keysPath, in.keys)) {
        std::fprintf(stderr, "seneschal: cannot read the key script %s\n",
                     options.keysPath.c_str());
        return kExitBadFile;
    }
    std::string error;
    if (!readStateFile(options.statePath, *in.game, in.layout, error) ||
        !(error = yearFieldsProblem(in.layout)).empty()) {
        std::fprintf(stderr, "seneschal: %s: %s\n", options.statePath.c_str(), error.c_str());
        return kExitBadFile;
    }
    // No second set of orders for a year, and none for a game that is over.
    switch (gateOf(in.layout)) {
        case Gate::orders:
            break;
        case Gate::yearDue:
            std::fprintf(stderr,
                         "seneschal: the orders of %s are given and its year is not played out "
                         "yet; run %s %s first\n",
                         options.statePath.c_str(), commandFor("seneschal-year").c_str(),
                         shellWord(options.statePath).c_str());
            return kExitBadFile;
        case Gate::ended:
            std::printf("%s\n", endedMessage(options.statePath, *in.game, in.layout).c_str());
            return kExitOk;
    }
    std::optional<TurnPlan> plan =
        planTurns(*in.game, in.layout, options.house, options.statePath, error);
    if (!plan) {
        std::fprintf(stderr, "seneschal: %s\n", error.c_str());
        return kExitNotThisTurn;
    }
    in.plan = *plan;
    if (!options.screensPath.empty()) {
        in.logFile.reset(std::fopen(options.screensPath.c_str(), "w"));
        if (!in.logFile) {
            std::fprintf(stderr, "seneschal: cannot write the screen log %s\n",
                         options.screensPath.c_str());
            return kExitUsage;
        }
    }
    return std::nullopt;
}

// After the phase: the state written where --out says on a hand-over, and the
// journal removed; on leaving nothing is written and the journal is kept
// without the two ESC keys that left, as live play keeps it.
int finishRun(const Options& options, const PhaseResult& result, Inputs& in, Journal& journal,
              ScreenLog& log, const std::string& gameState) {
    if (result.end == PhaseEnd::left) {
        journal.keepForLater(2);
        log.end("left");
        return kExitOk;
    }
    const int next = markTurnsGiven(*in.game, in.layout, in.plan, timeNow());
    std::string error;
    if (!writeStateFile(options.outPath, *in.game, in.layout, error)) {
        std::fprintf(stderr, "seneschal: %s: %s\n", options.outPath.c_str(), error.c_str());
        return kExitBadFile;
    }
    journal.finish();
    // A turn alone that was not the year's last: the state waits for the next house.
    if (next != 0) {
        log.end("next house " + std::to_string(next));
        // Written over the state itself: the house whose turn came is told.
        if (options.outPath == options.statePath && !notifyTurn(gameState, next, error)) {
            std::fprintf(stderr, "seneschal: %s\n", error.c_str());
        }
        return kExitOk;
    }
    log.end(std::string("handover ") + std::string(result.nextProgram));
    return kExitOk;
}

}  // namespace

int runHeadless(const Options& options) {
    // A turn alone first lets every turn whose deadline has passed go by.
    if (std::string late; options.house && !settleDeadlinesOf(options.statePath, late)) {
        std::fprintf(stderr, "seneschal: %s\n", late.c_str());
        return kExitBadFile;
    }
    Inputs in;
    if (const std::optional<int> status = openInputs(options, in)) return *status;

    const auto freshSeed =
        static_cast<uint8_t>(options.seed.value_or(SystemClock{}.secondsOfMinute()));
    Journal journal;
    JournalStart start;
    start.seed = freshSeed;
    // The game directory, where msg.dat and helpc.bld are read and the journal
    // kept: the state's own, once the links that may be followed are, wherever
    // the command is typed. Read already, so that only a link swapped in since
    // can fail here.
    std::string error;
    const std::string gameState = resolveLinks(options.statePath, error);
    if (gameState.empty()) {
        std::fprintf(stderr, "seneschal: %s: %s\n", options.statePath.c_str(), error.c_str());
        return kExitBadFile;
    }
    // A run that keeps a journal plays the game as a player does: alone, or not at all.
    const std::optional<StateLock> lock =
        options.journal ? StateLock::take(gameState, error) : std::nullopt;
    if (options.journal) {
        if (!lock) {
            std::fprintf(stderr, "seneschal: %s\n", error.c_str());
            return kExitBadFile;
        }
        start =
            startJournal(journal, gameState, freshSeed, answerFromOptions, &options, in.plan.house);
        if (!start.message.empty()) std::fprintf(stderr, "seneschal: %s\n", start.message.c_str());
        if (!start.ok) return kExitBadFile;
    }

    auto turn = std::make_unique<TurnState>();
    auto machine = std::make_unique<HeadlessMachine>(in.keys, in.logFile.get(), start.seed,
                                                     splitPath(gameState).directory);
    if (options.keysPath == "-") machine->keyboard.setStream(STDIN_FILENO);
    JournalLossOnStderr lossOnStderr;
    JournalKeyboard journalKeys(machine->keyboard, journal, start.replay, &lossOnStderr);
    ReplaySpeaker replaySpeaker(machine->speaker, journalKeys);
    Platform io = options.journal ? machine->with(journalKeys, replaySpeaker) : machine->io;
    Phase phase{*in.game, *turn, io};
    try {
        return finishRun(options, runOrdersPhase(phase, in.plan.houses), in, journal, machine->log,
                         gameState);
    } catch (const KeysExhausted&) {
        // Like a dropped connection: the journal stays for the next start.
        machine->log.end("keys exhausted");
        return kExitKeysExhausted;
    }
}

}  // namespace seneschal
