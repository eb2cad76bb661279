#include "app/Live.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/DemoGame.h"
#include "app/GameSession.h"
#include "app/ResumeQuestion.h"
#include "app/Seat.h"
#include "app/ServedSeat.h"
#include "app/TurnWait.h"
#include "frontend/audio/AudioSpeaker.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#if SENESCHAL_HAVE_WINDOW
#include "frontend/window/WindowFrontEnd.h"
#endif
#include "platform/FileIo.h"
#include "platform/Presenter.h"

namespace seneschal {

namespace {

[[maybe_unused]] constexpr const char* kNoWindow =
    "this seneschal was built without its window (it needs SDL2, GNU Unifont and libpng "
    "when it is built: the Debian packages libsdl2-dev, unifont and libpng-dev)";

void say(const std::string& text) {
    if (!text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
}

// The game directory: the one that holds the state file.
std::string gameDirectoryOf(const std::string& statePath) {
    const size_t slash = statePath.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : statePath.substr(0, slash);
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

// The screen the speaker shows before it waits, known once the front end is open.
class FrontEndPresenter final : public Presenter {
  public:
    void present() override {
        if (screen != nullptr) screen->present();
    }
    LiveFrontEnd* screen = nullptr;
};

// The answer given on the command line, or, for a journal found once the
// game's screen is up (a later year's, of that very state), going on.
std::optional<bool> answerWithoutAsking(Options::Resume answer, bool screenUp) {
    if (answer != Options::Resume::ask) return answer == Options::Resume::yes;
    if (screenUp) return true;
    return std::nullopt;
}

// The game in the terminal it was started from, for the whole game.
class TerminalSeat final : public Seat {
  public:
    TerminalSeat(const Options& options, std::string gameDirectory)
        : options_(options), gameDirectory_(std::move(gameDirectory)) {}

    bool available(std::string& error) override {
        return terminal_ != nullptr || TerminalFrontEnd::terminalAvailable(error);
    }

    bool askToResume(size_t keyCount) override {
        if (const auto answer = answerWithoutAsking(options_.resume, terminal_ != nullptr))
            return *answer;
        std::printf(
            "The orders phase of %s stopped after %zu keys.\n"
            "Go on where it stopped? [Y/n] ",
            options_.statePath.c_str(), keyCount);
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
                std::printf("\n");
                throw NotNow{key == 3 ? 128 + SIGINT : 0};
            }
        }
    }

    bool open(const TextDisplay& display, std::string& error) override {
        if (terminal_) return true;
        // The sound device first: what its libraries may print goes to the
        // shell's screen, not over the game's.
        speaker_ = makeAudioSpeaker(options_.quiet, &presenter_);
        terminal_ = TerminalFrontEnd::open(display, gameDirectory_, options_.cells, error);
        if (!terminal_) {
            speaker_.reset();
            return false;
        }
        presenter_.screen = terminal_.get();
        return true;
    }
    [[nodiscard]] bool isOpen() const override { return terminal_ != nullptr; }
    LiveFrontEnd& screen() override { return *terminal_; }
    Speaker& speaker() override { return *speaker_; }
    void close() override {
        speaker_.reset();
        if (terminal_) terminal_->close();
    }

  private:
    const Options& options_;
    std::string gameDirectory_;
    FrontEndPresenter presenter_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<TerminalFrontEnd> terminal_;
};

// A terminal's wait: its lines alone.
class TerminalWaiting final : public WaitingSeat {
  public:
    bool showWaiting(const std::string&) override { return true; }
    bool idle(int ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
};

#if SENESCHAL_HAVE_WINDOW

// The game in a window of its own, for the whole game. The window opens first,
// so that the question of an unfinished phase is asked where the player looks.
class WindowSeat final : public Seat, public WaitingSeat {
  public:
    WindowSeat(const Options& options, std::string gameDirectory)
        : options_(options), gameDirectory_(std::move(gameDirectory)) {}
    ~WindowSeat() override {
        if (window_) window_->close();
    }

    bool available(std::string& error) override {
        if (!window_) window_ = WindowFrontEnd::open(*blank_, gameDirectory_, error);
        return window_ != nullptr;
    }

    bool askToResume(size_t keyCount) override {
        if (const auto answer = answerWithoutAsking(options_.resume, speaker_ != nullptr))
            return *answer;
        drawResumeQuestion(*question_, options_.statePath, keyCount);
        window_->show(*question_);
        window_->setHeading("go on where it stopped?");
        for (;;) {
            const ResumeAnswer answer = resumeAnswerOf(window_->readKey());
            if (answer == ResumeAnswer::notNow) throw NotNow{0};
            if (answer != ResumeAnswer::none) {
                window_->setHeading({});
                window_->show(*blank_);
                return answer == ResumeAnswer::yes;
            }
        }
    }

    bool open(const TextDisplay& display, std::string& error) override {
        if (!available(error)) return false;
        window_->show(display);
        if (!speaker_) {
            presenter_.screen = window_.get();
            speaker_ = makeAudioSpeaker(options_.quiet, &presenter_);
        }
        return true;
    }
    // Up once the game's display is shown in it.
    [[nodiscard]] bool isOpen() const override { return speaker_ != nullptr; }
    LiveFrontEnd& screen() override { return *window_; }
    Speaker& speaker() override { return *speaker_; }
    // While it waits for the house's turns (--wait) the window stays between
    // them, blank, and only the sound device is given back.
    void close() override {
        speaker_.reset();
        if (window_ && !options_.wait) window_->close();
    }

    bool showWaiting(const std::string& heading) override {
        std::string error;
        if (!available(error)) {
            say("seneschal: " + error);
            return false;
        }
        waiting_->showCursor(false);  // nothing to type on
        window_->show(*waiting_);
        window_->setHint({});
        window_->setWarning({});
        window_->setHeading(heading);
        try {
            window_->present();
        } catch (const WindowClosed&) {
            // Closed by the player: the wait that follows ends on it.
        }
        return true;
    }
    bool idle(int ms) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        try {
            while (std::chrono::steady_clock::now() < until) {
                // The keys of a window that waits play nothing: they go.
                if (window_) {
                    while (window_->pollKey()) {
                    }
                    window_->present();
                }
                std::this_thread::sleep_for(kIdleStep);
            }
        } catch (const WindowClosed&) {
            return false;
        }
        return true;
    }

  private:
    static constexpr std::chrono::milliseconds kIdleStep{50};

    const Options& options_;
    std::string gameDirectory_;
    std::unique_ptr<TextDisplay> blank_ = std::make_unique<TextDisplay>();
    std::unique_ptr<TextDisplay> question_ = std::make_unique<TextDisplay>();
    std::unique_ptr<TextDisplay> waiting_ = std::make_unique<TextDisplay>();
    FrontEndPresenter presenter_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<WindowFrontEnd> window_;
};

#endif

// Plays the state at statePath in the terminal, the window or the web page, for
// the whole game.
int playOnSeat(const Options& options, const SessionPlace& place) {
    std::string error;
    // The game directory of the file the state is (its links followed), for
    // the pictures a player takes.
    const std::string resolved = resolveLinks(place.statePath, error);
    const std::string gameDirectory =
        gameDirectoryOf(resolved.empty() ? place.statePath : resolved);
    if (options.served) {
        ServedSeat seat(options);
        return playSession(options, seat, place);
    }
    if (options.window) {
#if SENESCHAL_HAVE_WINDOW
        // One window for the whole game, the waits between its turns too.
        WindowSeat seat(options, gameDirectory);
        if (!options.wait) return playSession(options, seat, place);
        return waitForTurns(
            options, [&] { return playSession(options, seat, place); }, seat);
#else
        say("seneschal: " + std::string(kNoWindow));
        return kExitUsage;
#endif
    }
    if (!options.wait) {
        TerminalSeat seat(options, gameDirectory);
        return playSession(options, seat, place);
    }
    // The terminal is the shell's between the turns, for the lines of the wait.
    TerminalWaiting waiting;
    return waitForTurns(
        options,
        [&] {
            TerminalSeat seat(options, gameDirectory);
            return playSession(options, seat, place);
        },
        waiting);
}

}  // namespace

int runLive(const Options& options) {
    return playOnSeat(options, SessionPlace{options.statePath, {}, {}});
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
    Options demo = options;
    demo.statePath = directory + "/game.state";
    const int status = playOnSeat(demo, SessionPlace{demo.statePath, directory, {}});
    // A start that failed leaves nothing behind; a game played says where it is.
    keepDemoDirectory(directory);
    return status;
}

}  // namespace seneschal
