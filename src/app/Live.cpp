#include "app/Live.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DemoGame.h"
#include "app/FrameHints.h"
#include "app/Handover.h"
#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/Journal.h"
#include "app/LateTurns.h"
#include "app/Notify.h"
#include "app/ResumeQuestion.h"
#include "app/StateLock.h"
#include "app/YearGate.h"
#include "frontend/LiveFrontEnd.h"
#include "frontend/audio/AudioSpeaker.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#if SENESCHAL_HAVE_WINDOW
#include "frontend/window/WindowFrontEnd.h"
#endif
#include "phase/Driver.h"
#include "platform/FileIo.h"
#include "platform/Machine.h"
#include "platform/Presenter.h"
#include "state/StateFile.h"
#include "state/YearFields.h"

namespace seneschal {

namespace {

// The keys that leave the game: ESC, and ESC again.
constexpr size_t kLeaveKeys = 2;
// A closed window ends the game as a hang-up does, without the signal: the
// player closed it on purpose.
constexpr int kExitWindowClosed = 128 + SIGHUP;
[[maybe_unused]] constexpr const char* kNoWindow =
    "this seneschal was built without its window (it needs SDL2, GNU Unifont and libpng "
    "when it is built: the Debian packages libsdl2-dev, unifont and libpng-dev)";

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
        say("seneschal: there is no game state at " + path + ".\nMake a new game with\n    " +
            commandFor("seneschal-state") + " new -o " + shellWord(path) +
            "\nor try the demo game with\n    " + commandFor("seneschal") + " --demo");
        return false;
    }
    std::string error;
    if (!readStateFile(path, game, layout, error) || !(error = yearFieldsProblem(layout)).empty()) {
        say("seneschal: " + path + ": " + error);
        return false;
    }
    return true;
}

// The game directory: the one that holds the state file (the one it is, once
// the links that may be followed are: gameStateOf).
std::string gameDirectoryOf(const std::string& statePath) {
    const size_t slash = statePath.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : statePath.substr(0, slash);
}

// Made ready before the phase, so that saving takes no memory; should that
// fail (a loop of links), the save at the end says why.
void prepareSave(const std::string& path, const GameState& game, const StateFileLayout& layout,
                 StateSave& save) {
    std::string error;
    if (!prepareStateSave(path, game, layout, save, error)) save.where.target.clear();
}

// The year's orders go back into the state file; should that fail, into a
// file of their own in the temporary directory, so that they are not lost.
// On failure report says where they are.
bool saveState(const std::string& path, StateSave& save, const GameState& game,
               const StateFileLayout& layout, std::string& report) {
    std::string error;
    const bool prepared = !save.where.target.empty();
    if (prepared ? writeStateFile(save, game, layout, error)
                 : writeStateFile(path, game, layout, error))
        return true;
    // A fresh name, made exclusively: the temporary directory is everyone's.
    const std::string directory = temporaryDirectory();
    std::string rescueError;
    const std::string rescue = writeFreshFile(directory, "seneschal-saved-", ".state",
                                              encodeState(game, layout), rescueError);
    if (!rescue.empty()) {
        report = "seneschal: the game could not be saved in " + path + " (" + error +
                 "); it is saved in " + rescue + " instead.";
    } else {
        report = "seneschal: the game could not be saved in " + path + " (" + error + ") nor in " +
                 directory + " (" + rescueError + ").";
    }
    return false;
}

// One key from the terminal, as the game's own prompts take it: no Enter,
// no echo. Ctrl-C and Ctrl-\ come back as their bytes.
int readOneKey() {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return std::getchar();
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    unsigned char key = 0;
    ssize_t n;
    do n = ::read(STDIN_FILENO, &key, 1);
    while (n < 0 && errno == EINTR);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return n == 1 ? key : EOF;
}

// What the resume prompt needs besides the key count.
struct ResumeContext {
    const std::string& statePath;
    StateLock& lock;
    Options::Resume answer;  // --resume or --fresh answer without asking
};

bool askToResume(size_t keyCount, const void* context) {
    const auto& c = *static_cast<const ResumeContext*>(context);
    if (c.answer != Options::Resume::ask) return c.answer == Options::Resume::yes;
    std::printf(
        "The orders phase of %s stopped after %zu keys.\n"
        "Go on where it stopped? [Y/n] ",
        c.statePath.c_str(), keyCount);
    std::fflush(stdout);
    for (;;) {
        const int key = readOneKey();
        const ResumeAnswer answer = key == EOF ? ResumeAnswer::yes : resumeAnswerOf(key);
        if (answer == ResumeAnswer::yes) {
            std::printf("yes\n");
            return true;
        }
        // Starting afresh keeps the journal aside, so either answer loses nothing.
        if (answer == ResumeAnswer::no) {
            std::printf("no\n");
            return false;
        }
        if (answer == ResumeAnswer::notNow) {
            // Not now: nothing started, the journal stays as it is.
            std::printf("\nNothing was started; the journal stays for the next start.\n");
            c.lock.release();
            std::fflush(nullptr);
            std::_Exit(key == 3 ? 128 + SIGINT : kExitOk);
        }
    }
}

// What is left to do once the game has stopped, whichever way.
struct Ending {
    StateLock& lock;
    Journal& journal;
    const std::string& statePath;  // as the player named it
    const std::string& gameState;  // the file it is: its journal and game files are beside it
    // The save and the next program, made ready before the phase so that the
    // hand-over takes no memory.
    StateSave& save;
    const PreparedHandover& next;
    // The demo's fresh game directory, removed at the end when it holds
    // nothing worth keeping; empty for a game of the player's own.
    const std::string& demoDirectory;
    // The houses this run plays (turns by house).
    const TurnPlan& plan;
    // How the game was played, so that the player is told the same way to go on.
    bool window = false;
};

// The command that goes on with this game as it was played: " --window", " --house 2".
std::string sameWayOptions(const Ending& e) {
    std::string options = e.window ? " --window" : "";
    if (e.plan.house != 0) options += " --house " + std::to_string(e.plan.house);
    return options;
}

// Removes the demo's directory when it holds only what the demo put there:
// no journal to go on with, no saved year, no picture. True when it stays.
bool keepDemoDirectory(const std::string& directory) {
    if (directory.empty()) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "game.state" && name != "msg.dat" && name != "helpc.bld" &&
            name != "game.state.lock") {
            return true;
        }
    }
    std::filesystem::remove_all(directory, ec);
    return ec.value() != 0;
}

// Said last, on the restored terminal: where the demo game stays, if it does.
void sayWhereTheDemoIs(const Ending& e) {
    if (keepDemoDirectory(e.demoDirectory)) {
        std::printf("The demo game is in %s.\n", e.demoDirectory.c_str());
    }
}

// Restores the terminal (or closes the window) first, so that whatever is
// said next can be read.
void closeDown(LiveFrontEnd& screen, std::unique_ptr<Speaker>& speaker, const Ending& e) {
    speaker.reset();
    screen.close();
    e.lock.release();
}

// The game stopped before its end: the journal is kept when it holds a key
// (without the last leaveKeys, the keys that left), and the player told how
// to go on.
void keepTheOrders(const Ending& e, size_t leaveKeys) {
    if (e.journal.lost()) {
        // Only what the journal holds for certain is claimed.
        say("seneschal: " + journalLossReport(e.journal) + ".");
        if (e.journal.keptKeys() == 0) return;
        std::printf("To go on from the first %zu keys, run\n    %s%s %s\n", e.journal.keptKeys(),
                    commandFor("seneschal").c_str(), sameWayOptions(e).c_str(),
                    shellWord(e.statePath).c_str());
        return;
    }
    if (!e.journal.keepForLater(leaveKeys)) return;
    std::printf(
        "The orders so far are kept in %s.\nTo go on where they stopped, run\n    %s%s %s\n",
        e.journal.path().c_str(), commandFor("seneschal").c_str(), sameWayOptions(e).c_str(),
        shellWord(e.statePath).c_str());
}

// The phase has run to its end: saved and handed over, or left with ESC ESC.
int finishPhase(const PhaseResult& result, const GameState& game, StateFileLayout& layout,
                LiveFrontEnd& screen, std::unique_ptr<Speaker>& speaker, const Ending& e) {
    if (result.end == PhaseEnd::left) {
        closeDown(screen, speaker, e);
        keepTheOrders(e, kLeaveKeys);
        sayWhereTheDemoIs(e);
        return kExitOk;
    }
    // Saved while the screen still shows the game, said once the terminal is back.
    const int nextHouse = markTurnsGiven(game, layout, e.plan, timeNow());
    std::string report;
    const bool saved = saveState(e.statePath, e.save, game, layout, report);
    closeDown(screen, speaker, e);
    if (!saved) {
        say(report);  // the journal stays, with every order it could keep
        if (e.journal.lost()) say("seneschal: " + journalLossReport(e.journal) + ".");
        sayWhereTheDemoIs(e);
        return kExitBadFile;
    }
    e.journal.finish();
    sayWhereTheDemoIs(e);
    // A turn alone that was not the year's last: the state waits for the next house.
    if (nextHouse != 0) {
        std::printf("%s\n", turnComesMessage(game, nextHouse, e.statePath).c_str());
        std::string error;
        if (!notifyTurn(e.gameState, nextHouse, error)) say("seneschal: " + error);
        return kExitOk;
    }
    // A hang-up or SIGTERM after the last key: the orders are saved whole, and
    // nothing more is started. One from now on ends the process as it comes,
    // the front end's handlers gone with it.
    if (const int signo = screen.stopSignal()) {
        say("seneschal: stopped (" + std::string(::strsignal(signo)) +
            ") with the orders saved in " + e.statePath + "; the next program was not started.");
        return endBySignal(signo);
    }
    std::string message;
    std::fflush(nullptr);  // the next program takes over this process
    if (result.nextProgram == e.next.program) {
        handOver(e.next, e.statePath, message);
    } else {
        handOver(result.nextProgram, e.statePath, message);
    }
    say("seneschal: " + message);
    return kExitNoNextProgram;
}

// The screen the speaker shows before it waits, known once the front end is open.
class FrontEndPresenter final : public Presenter {
  public:
    void present() override {
        if (screen != nullptr) screen->present();
    }
    LiveFrontEnd* screen = nullptr;
};

// Says on the frame (or in the window's title), at once, that the orders are no longer kept.
class JournalLossOnFrame final : public JournalWatcher {
  public:
    explicit JournalLossOnFrame(LiveFrontEnd& screen) : screen_(screen) {}
    void journalLost(const Journal&) override {
        screen_.setWarning("The journal can no longer keep the orders");
    }

  private:
    LiveFrontEnd& screen_;
};

// Runs the phase on the machine in the open front end, with the journal set up by start.
int playOn(GameState& game, StateFileLayout& layout, Machine& machine, LiveFrontEnd& screen,
           std::unique_ptr<Speaker>& speaker, const JournalStart& start, const Ending& e) {
    auto turn = std::make_unique<TurnState>();
    JournalLossOnFrame lossOnFrame(screen);
    JournalKeyboard keyboard(screen, e.journal, start.replay, &lossOnFrame, &screen);
    ReplaySpeaker replaySpeaker(*speaker, keyboard);
    machine.files.setHelpFallback(installedDataDirectory());
    FrameHintsKeyboard hints(keyboard, screen, game, *turn, yearLabel(readYearRecord(layout)));
    Platform io = machine.with(hints, replaySpeaker);
    Phase phase{game, *turn, io};
    try {
        return finishPhase(runOrdersPhase(phase, e.plan.houses), game, layout, screen, speaker, e);
    } catch (const TerminalStop& stop) {
        closeDown(screen, speaker, e);
        keepTheOrders(e, 0);
        sayWhereTheDemoIs(e);
        return endBySignal(stop.signal);
#if SENESCHAL_HAVE_WINDOW
    } catch (const WindowClosed&) {
        closeDown(screen, speaker, e);
        keepTheOrders(e, 0);
        sayWhereTheDemoIs(e);
        return kExitWindowClosed;
#endif
    } catch (const std::exception& x) {
        closeDown(screen, speaker, e);
        say(std::string("seneschal: the game stopped on an unexpected error: ") + x.what());
        keepTheOrders(e, 0);
        sayWhereTheDemoIs(e);
        return kExitBadFile;
    }
}

// Runs the phase in the terminal with the journal set up by start.
int playInTerminal(GameState& game, StateFileLayout& layout, const Options& options,
                   const JournalStart& start, const Ending& e) {
    const std::string gameDirectory = gameDirectoryOf(e.gameState);
    auto machine = std::make_unique<Machine>(start.seed, gameDirectory);
    // The sound device first: what its libraries may print goes to the shell's
    // screen, not over the game's.
    FrontEndPresenter presenter;
    std::unique_ptr<Speaker> speaker = makeAudioSpeaker(options.quiet, &presenter);
    std::string error;
    std::unique_ptr<TerminalFrontEnd> terminal =
        TerminalFrontEnd::open(machine->display, gameDirectory, options.cells, error);
    if (!terminal) {
        say("seneschal: " + error);
        // Nothing was played: a fresh journal goes, a resumed one stays for next time.
        if (start.replay.empty()) e.journal.finish();
        e.lock.release();
        return kExitUsage;
    }
    presenter.screen = terminal.get();
    return playOn(game, layout, *machine, *terminal, speaker, start, e);
}

#if SENESCHAL_HAVE_WINDOW

// Answering the question in the window: not now ends the start here.
struct NotNow {};

struct WindowQuestion {
    WindowFrontEnd& window;
    const std::string& statePath;
    Options::Resume answer;  // --resume or --fresh answer without asking
};

bool askInWindow(size_t keyCount, const void* context) {
    const auto& q = *static_cast<const WindowQuestion*>(context);
    if (q.answer != Options::Resume::ask) return q.answer == Options::Resume::yes;
    auto page = std::make_unique<TextDisplay>();
    drawResumeQuestion(*page, q.statePath, keyCount);
    q.window.show(*page);
    q.window.setHeading("go on where it stopped?");
    for (;;) {
        const ResumeAnswer answer = resumeAnswerOf(q.window.readKey());
        if (answer == ResumeAnswer::notNow) throw NotNow{};
        if (answer != ResumeAnswer::none) {
            q.window.setHeading({});
            return answer == ResumeAnswer::yes;
        }
    }
}

// Plays the state in a window of its own. The window opens first, so that
// the question of an unfinished phase is asked where the player looks.
int playInWindow(GameState& game, StateFileLayout& layout, const Options& options, StateLock& lock,
                 const std::string& statePath, const std::string& gameState,
                 const std::string& demoDirectory, const TurnPlan& plan) {
    const std::string gameDirectory = gameDirectoryOf(gameState);
    auto blank = std::make_unique<TextDisplay>();
    std::string error;
    std::unique_ptr<WindowFrontEnd> window = WindowFrontEnd::open(*blank, gameDirectory, error);
    if (!window) {
        say("seneschal: " + error);
        lock.release();
        return kExitUsage;
    }
    const auto freshSeed =
        static_cast<uint8_t>(options.seed.value_or(SystemClock{}.secondsOfMinute()));
    Journal journal;
    const WindowQuestion question{*window, statePath, options.resume};
    JournalStart start;
    try {
        start = startJournal(journal, gameState, freshSeed, askInWindow, &question, plan.house);
    } catch (const NotNow&) {
        window->close();
        lock.release();
        std::printf("Nothing was started; the journal stays for the next start.\n");
        return kExitOk;
    } catch (const WindowClosed&) {
        window->close();
        lock.release();
        std::printf("Nothing was started; the journal stays for the next start.\n");
        return kExitWindowClosed;
    }
    if (!start.message.empty()) std::printf("%s\n", start.message.c_str());
    std::fflush(stdout);  // said now, whoever reads it: the game goes on in the window
    if (!start.ok) return kExitBadFile;
    auto machine = std::make_unique<Machine>(start.seed, gameDirectory);
    window->show(machine->display);
    FrontEndPresenter presenter;
    presenter.screen = window.get();
    std::unique_ptr<Speaker> speaker = makeAudioSpeaker(options.quiet, &presenter);
    StateSave save;
    prepareSave(statePath, game, layout, save);
    const PreparedHandover next = prepareHandover(nextPhaseProgram(game));
    return playOn(
        game, layout, *machine, *window, speaker, start,
        Ending{lock, journal, statePath, gameState, save, next, demoDirectory, plan, true});
}

#endif

// Plays the state at statePath (already read) in the terminal. Every key is
// kept in the state's journal until the phase ends, so that a game cut off
// (a signal, a lost terminal, an error) or left can go on where it stopped.
int playLive(GameState& game, StateFileLayout& layout, const std::string& statePath,
             const Options& options, const std::string& demoDirectory, const TurnPlan& plan) {
    prepareTurnFields(layout, plan);
    std::string error;
    // Read already, so that only a link swapped in since can fail here.
    const std::string gameState = resolveLinks(statePath, error);
    if (gameState.empty()) {
        say("seneschal: " + statePath + ": " + error);
        return kExitBadFile;
    }
    std::optional<StateLock> lock = StateLock::take(gameState, error);
    if (!lock) {
        say("seneschal: " + error);
        return kExitBadFile;
    }
    if (options.window) {
#if SENESCHAL_HAVE_WINDOW
        return playInWindow(game, layout, options, *lock, statePath, gameState, demoDirectory,
                            plan);
#else
        say("seneschal: " + std::string(kNoWindow));
        return kExitUsage;
#endif
    }
    if (!TerminalFrontEnd::terminalAvailable(error)) {
        say("seneschal: " + error);
        return kExitUsage;
    }
    const auto freshSeed =
        static_cast<uint8_t>(options.seed.value_or(SystemClock{}.secondsOfMinute()));
    Journal journal;
    const ResumeContext context{statePath, *lock, options.resume};
    const JournalStart start =
        startJournal(journal, gameState, freshSeed, askToResume, &context, plan.house);
    if (!start.message.empty()) std::printf("%s\n", start.message.c_str());
    if (!start.ok) return kExitBadFile;
    StateSave save;
    prepareSave(statePath, game, layout, save);
    const PreparedHandover next = prepareHandover(nextPhaseProgram(game));
    return playInTerminal(
        game, layout, options, start,
        Ending{*lock, journal, statePath, gameState, save, next, demoDirectory, plan});
}

}  // namespace

// A state whose orders are given goes to its year first, which comes back to
// the orders phase when it is done; an ended game shows its standings.
int playYearFirst(const GameState& game, const StateFileLayout& layout, const Options& options) {
    std::printf("%s\n", yearDueMessage(options.statePath, layout).c_str());
    std::fflush(nullptr);
    std::string message;
    handOver(nextPhaseProgram(game), options.statePath, message);
    say("seneschal: " + message);
    return kExitNoNextProgram;
}

int runLive(const Options& options) {
    // A turn alone first lets every turn whose deadline has passed go by.
    if (std::string late; options.house && !settleDeadlinesOf(options.statePath, late)) {
        say("seneschal: " + late);
        return kExitBadFile;
    }
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readState(options.statePath, *game, layout)) return kExitBadFile;
    switch (gateOf(layout)) {
        case Gate::orders:
            break;
        case Gate::yearDue:
            return playYearFirst(*game, layout, options);
        case Gate::ended:
            std::printf("%s\n", endedMessage(options.statePath, *game, layout).c_str());
            return kExitOk;
    }
    std::string refusal;
    const std::optional<TurnPlan> plan =
        planTurns(*game, layout, options.house, options.statePath, refusal);
    if (!plan) {
        say("seneschal: " + refusal);
        return kExitNotThisTurn;
    }
    return playLive(*game, layout, options.statePath, options, {}, *plan);
}

int runDemo(const Options& options) {
    std::string error;
    if (options.window && !SENESCHAL_HAVE_WINDOW) {
        say("seneschal: " + std::string(kNoWindow));
        return kExitUsage;
    }
    if (!options.window && !TerminalFrontEnd::terminalAvailable(error)) {
        say("seneschal: " + error);
        return kExitUsage;
    }
    const std::string directory = createDemoDirectory(options.level, error);
    if (directory.empty()) {
        say("seneschal: " + error);
        return kExitBadFile;
    }
    // Named whole, so that every path the game prints works from the player's shell.
    const std::string statePath = directory + "/game.state";
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    int status = kExitBadFile;
    if (readState(statePath, *game, layout)) {
        status = playLive(*game, layout, statePath, options, directory, TurnPlan{});
    }
    // A start that failed leaves nothing behind; a game played says where it is.
    keepDemoDirectory(directory);
    return status;
}

}  // namespace seneschal
