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
#include "app/Journal.h"
#include "app/StateLock.h"
#include "frontend/audio/AudioSpeaker.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "phase/Driver.h"
#include "platform/Presenter.h"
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
        report = "seneschal: the game could not be saved in " + path + " (" + error + ") nor in " +
                 rescue + " (" + rescueError + ").";
    }
    return false;
}

bool askToResume(size_t keyCount, const void* context) {
    const auto& statePath = *static_cast<const std::string*>(context);
    std::printf(
        "The orders phase of %s was cut off after %zu keys.\n"
        "Go on where it stopped? [Y/n] ",
        statePath.c_str(), keyCount);
    std::fflush(stdout);
    char answer[64] = {};
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) return true;
    // Starting afresh keeps the journal aside, so either answer loses nothing.
    return answer[0] != 'n' && answer[0] != 'N';
}

// What is left to do once the game has stopped, whichever way.
struct Ending {
    StateLock& lock;
    Journal& journal;
    const std::string& statePath;
    const std::string& farewell;
};

// Restores the terminal first, so that whatever is said next can be read.
void closeDown(TerminalFrontEnd& terminal, std::unique_ptr<Speaker>& speaker, const Ending& e) {
    speaker.reset();
    terminal.close();
    e.lock.release();
    if (!e.farewell.empty()) std::printf("%s\n", e.farewell.c_str());
}

// The phase has run to its end: saved and handed over, or left with ESC ESC.
int finishPhase(const PhaseResult& result, const GameState& game, const StateFileLayout& layout,
                TerminalFrontEnd& terminal, std::unique_ptr<Speaker>& speaker, const Ending& e) {
    if (result.end == PhaseEnd::left) {
        closeDown(terminal, speaker, e);
        e.journal.finish();
        return kExitOk;
    }
    // Saved while the screen still shows the game, said once the terminal is back.
    std::string report;
    const bool saved = saveState(e.statePath, game, layout, report);
    closeDown(terminal, speaker, e);
    if (!saved) {
        say(report);  // the journal stays, with every order of the year
        return kExitBadFile;
    }
    e.journal.finish();
    std::string message;
    std::fflush(nullptr);  // the next program takes over this process
    handOver(result.nextProgram, e.statePath, message);
    say("seneschal: " + message);
    return kExitNoNextProgram;
}

// The screen the speaker shows before it waits, known once the terminal is open.
class TerminalPresenter final : public Presenter {
  public:
    void present() override {
        if (terminal != nullptr) terminal->present();
    }
    TerminalFrontEnd* terminal = nullptr;
};

// Runs the phase in the terminal with the journal set up by start.
int playInTerminal(GameState& game, const StateFileLayout& layout, const Options& options,
                   const JournalStart& start, const Ending& e) {
    auto display = std::make_unique<TextDisplay>();
    auto turn = std::make_unique<TurnState>();
    // The sound device first: what its libraries may print goes to the shell's
    // screen, not over the game's.
    TerminalPresenter presenter;
    std::unique_ptr<Speaker> speaker = makeAudioSpeaker(options.quiet, &presenter);
    std::string error;
    std::unique_ptr<TerminalFrontEnd> terminal = TerminalFrontEnd::open(*display, {}, error);
    if (!terminal) {
        say("seneschal: " + error);
        // Nothing was played: a fresh journal goes, a resumed one stays for next time.
        if (start.replay.empty()) e.journal.finish();
        e.lock.release();
        return kExitUsage;
    }
    presenter.terminal = terminal.get();
    JournalKeyboard keyboard(*terminal, e.journal, start.replay);
    ReplaySpeaker replaySpeaker(*speaker, keyboard);
    FixedClock clock(start.seed);
    Random random;
    GameFiles files;
    Platform io{*display, keyboard, replaySpeaker, clock, random, files};
    Phase phase{game, *turn, io};
    const std::string kept = "The orders so far are kept in " + journalPathFor(e.statePath) +
                             "; start seneschal on " + e.statePath + " again to go on.";
    try {
        return finishPhase(runOrdersPhase(phase), game, layout, *terminal, speaker, e);
    } catch (const TerminalStop& stop) {
        closeDown(*terminal, speaker, e);
        std::printf("%s\n", kept.c_str());
        return endBySignal(stop.signal);
    } catch (const std::exception& x) {
        closeDown(*terminal, speaker, e);
        say(std::string("seneschal: the game stopped on an unexpected error: ") + x.what());
        say(kept);
        return kExitBadFile;
    }
}

// Plays the state at statePath (already read) in the terminal; farewell is
// said on the restored terminal however the game ends. Every key is kept in
// the state's journal until the phase ends, so that a game cut off (a signal,
// a lost terminal, an error) can go on where it stopped.
int playLive(GameState& game, const StateFileLayout& layout, const std::string& statePath,
             const Options& options, const std::string& farewell) {
    std::string error;
    std::optional<StateLock> lock = StateLock::take(statePath, error);
    if (!lock) {
        say("seneschal: " + error);
        return kExitBadFile;
    }
    if (!TerminalFrontEnd::terminalAvailable(error)) {
        say("seneschal: " + error);
        return kExitUsage;
    }
    const auto freshSeed =
        static_cast<uint8_t>(options.seed.value_or(SystemClock{}.secondsOfMinute()));
    Journal journal;
    const JournalStart start = startJournal(journal, statePath, freshSeed, askToResume, &statePath);
    if (!start.message.empty()) std::printf("%s\n", start.message.c_str());
    if (!start.ok) return kExitBadFile;
    return playInTerminal(game, layout, options, start,
                          Ending{*lock, journal, statePath, farewell});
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
