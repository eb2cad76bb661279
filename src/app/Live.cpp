#include "app/Live.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/DemoGame.h"
#include "app/Handover.h"
#include "app/StateLock.h"
#include "frontend/audio/AudioSpeaker.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "phase/Driver.h"
#include "state/StateFile.h"

namespace seneschal {

namespace {

void say(const std::string& text) {
    if (!text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
}

// Ends the process as the signal that stopped the game would have, now that
// the terminal is restored.
int endBySignal(int signo) {
    std::fflush(nullptr);
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return 128 + signo;  // only if the signal is blocked or ignored
}

bool readState(const std::string& path, GameState& game, StateFileLayout& layout) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        say("seneschal: there is no game state at " + path +
            ".\nMake a new game with\n    seneschal-state new -o " + path +
            "\nor try the demo game with\n    seneschal --demo");
        return false;
    }
    std::string error;
    if (!readStateFile(path, game, layout, error)) {
        say("seneschal: " + path + ": " + error);
        return false;
    }
    return true;
}

// The year's orders go back into the state file; should that fail, into a
// file of their own in the temporary directory, so that they are not lost.
// On failure report says where they are.
bool saveState(const std::string& path, const GameState& game, const StateFileLayout& layout,
               std::string& report) {
    std::string error;
    if (writeStateFile(path, game, layout, error)) return true;
    const char* tmp = std::getenv("TMPDIR");
    const std::string rescue = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                               "/seneschal-saved-" + std::to_string(::getpid()) + ".state";
    std::string rescueError;
    if (writeStateFile(rescue, game, layout, rescueError)) {
        report = "seneschal: the game could not be saved in " + path + " (" + error +
                 "); it is saved in " + rescue + " instead.";
    } else {
        report = "seneschal: the game could not be saved in " + path + " (" + error +
                 ") nor in " + rescue + " (" + rescueError + ").";
    }
    return false;
}

// Plays the state at statePath (already read) in the terminal; farewell is
// said on the restored terminal however the game ends.
int playLive(GameState& game, const StateFileLayout& layout, const std::string& statePath,
             const Options& options, const std::string& farewell) {
    std::string error;
    std::optional<StateLock> lock = StateLock::take(statePath, error);
    if (!lock) {
        say("seneschal: " + error);
        return kExitBadFile;
    }
    auto display = std::make_unique<TextDisplay>();
    auto turn = std::make_unique<TurnState>();
    std::unique_ptr<TerminalFrontEnd> terminal = TerminalFrontEnd::open(*display, {}, error);
    if (!terminal) {
        say("seneschal: " + error);
        return kExitUsage;
    }
    std::unique_ptr<Speaker> speaker = makeAudioSpeaker(options.quiet, terminal.get());
    SystemClock systemClock;
    FixedClock fixedClock(options.seed.value_or(0));
    Clock& clock = options.seed ? static_cast<Clock&>(fixedClock) : systemClock;
    Random random;
    GameFiles files;
    Platform io{*display, *terminal, *speaker, clock, random, files};
    Phase phase{game, *turn, io};

    auto finish = [&] {
        speaker.reset();
        terminal->close();
        lock->release();
        if (!farewell.empty()) std::printf("%s\n", farewell.c_str());
    };
    PhaseResult result{};
    try {
        result = runOrdersPhase(phase);
    } catch (const TerminalStop& stop) {
        finish();
        return endBySignal(stop.signal);
    } catch (const std::exception& e) {
        finish();
        say(std::string("seneschal: the game stopped on an unexpected error: ") + e.what());
        return kExitBadFile;
    }
    if (result.end == PhaseEnd::left) {
        finish();
        return kExitOk;
    }
    // Saved while the screen still shows the game, said once the terminal is back.
    std::string report;
    const bool saved = saveState(statePath, game, layout, report);
    finish();
    if (!saved) {
        say(report);
        return kExitBadFile;
    }
    std::string message;
    std::fflush(nullptr);  // the next program takes over this process
    handOver(result.nextProgram, statePath, message);
    say("seneschal: " + message);
    return kExitNoNextProgram;
}

}  // namespace

int runLive(const Options& options) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readState(options.statePath, *game, layout)) return kExitBadFile;
    return playLive(*game, layout, options.statePath, options, {});
}

int runDemo(const Options& options) {
    std::string error;
    if (!TerminalFrontEnd::terminalAvailable(error)) {
        say("seneschal: " + error);
        return kExitUsage;
    }
    const std::string directory = createDemoDirectory(error);
    if (directory.empty()) {
        say("seneschal: " + error);
        return kExitBadFile;
    }
    // The game directory is the current directory: the phase finds its files there.
    if (::chdir(directory.c_str()) != 0) {
        say("seneschal: cannot go into " + directory + ": " + std::strerror(errno));
        return kExitBadFile;
    }
    const std::string where = "The demo game is in " + directory + ".";
    std::printf("%s\n", where.c_str());
    std::fflush(stdout);
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readState("game.state", *game, layout)) return kExitBadFile;
    return playLive(*game, layout, "game.state", options, where);
}

}  // namespace seneschal
