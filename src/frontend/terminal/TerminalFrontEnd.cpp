#include "frontend/terminal/TerminalFrontEnd.h"

// Functions, not macros: curses would otherwise take over names such as border().
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "frontend/terminal/Screenshot.h"
#include "frontend/terminal/TerminalSignals.h"

namespace seneschal {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;
constexpr int kDefaultEscapeDelayMs = 50;
constexpr int kMaxEscapeDelayMs = 10000;
constexpr int kBlinkingBlock = 1;
constexpr int kDirectColours = 1 << 24;  // the cursor shape of a colour text display

// A string capability of the terminal, or null when it has none.
const char* capability(const char* name) {
    const char* value = ::tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

std::string capabilityText(const char* name) {
    const char* value = capability(name);
    return value == nullptr ? std::string{} : std::string(value);
}

}  // namespace

int escapeDelayFrom(const char* value) {
    if (value == nullptr || *value == '\0') return kDefaultEscapeDelayMs;
    int ms = 0;
    const char* end = value + std::strlen(value);
    const auto [last, ec] = std::from_chars(value, end, ms);
    if (ec == std::errc::result_out_of_range) return kMaxEscapeDelayMs;
    if (ec != std::errc{} || last != end || ms < 0) return kDefaultEscapeDelayMs;
    return std::min(ms, kMaxEscapeDelayMs);
}

TerminalFrontEnd::TerminalFrontEnd(const TextDisplay& display, std::string screenshotDirectory,
                                   CellWidth width)
    : display_(display), screenshotDirectory_(std::move(screenshotDirectory)), width_(width) {}

bool TerminalFrontEnd::terminalAvailable(std::string& error) {
    if (::isatty(kInput) != 0 && ::isatty(kOutput) != 0) return true;
    error = "the game is played in a terminal (for scripts there is --headless)";
    return false;
}

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::open(const TextDisplay& display,
                                                         std::string screenshotDirectory,
                                                         CellWidth width, std::string& error) {
    if (!terminalAvailable(error)) return nullptr;
    std::unique_ptr<TerminalFrontEnd> frontEnd(
        new TerminalFrontEnd(display, std::move(screenshotDirectory), width));
    if (!frontEnd->start(error)) return nullptr;
    return frontEnd;
}

bool TerminalFrontEnd::start(std::string& error) {
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    termios shellModes{};
    if (::tcgetattr(kOutput, &shellModes) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    // The handlers go in before curses starts, so that curses keeps its own
    // out of the way; the restoring text follows once the terminal is known.
    if (!terminalsignals::install(kOutput, shellModes)) {
        error = std::string("cannot set up the signal handling: ") + std::strerror(errno);
        return false;
    }
    curses_ = ::newterm(nullptr, stdout, stdin);
    if (curses_ == nullptr || capability("cup") == nullptr) {
        const char* term = std::getenv("TERM");
        error = std::string("cannot use the terminal type \"") + (term != nullptr ? term : "") +
                "\" (TERM)";
        close();
        return false;
    }
    const char* setShape = capability("Ss");
    cursorReset_ = capabilityText("Se");
    if (setShape != nullptr && cursorReset_.empty()) cursorReset_ = ::tiparm(setShape, 0);
    terminalsignals::setRestoreText(capabilityText("sgr0") + cursorReset_ +
                                    capabilityText("cnorm") + capabilityText("rmcup"));

    ::cbreak();  // keeps Ctrl-C, Ctrl-\ and Ctrl-Z working as in any terminal program
    ::noecho();
    ::nonl();  // Enter stays carriage return, as the game knows it
    ::intrflush(stdscr, FALSE);
    ::keypad(stdscr, FALSE);  // the key decoder reads the escape sequences itself
    ::meta(stdscr, TRUE);
    ::leaveok(stdscr, FALSE);
    ::scrollok(stdscr, FALSE);
    ColourTier tier = ColourTier::none;
    if (::has_colors()) {
        ::start_color();
        ::use_default_colors();  // outside the frame the terminal keeps its own colours
        tier = chooseColourTier(true, COLORS);
    }
    tier = tierForEnvironment(tier, std::getenv("NO_COLOR"), std::getenv("COLORTERM"));
    TerminalCodes codes = terminalCodesFromTerminfo();
    if (tier == ColourTier::direct && COLORS < kDirectColours) useDirectColourCodes(codes);
    // Clicks on the map walk the cursor: curses asks the terminal for the
    // reports of the mouse's buttons (the key decoder reads them), and turns
    // them off again whenever it gives the terminal back, on a stop too. Only
    // a terminal that sends its reports in the input has them: on the Linux
    // console curses would load the mouse library of the console instead,
    // whose events the game never reads.
    ::mouseinterval(0);
    const char* term = std::getenv("TERM");
    const bool console = term != nullptr && std::string_view(term).starts_with("linux");
    if (!console && capability("kmous") != nullptr && ::mousemask(BUTTON1_PRESSED, nullptr) != 0) {
        const char* mouseMode = capability("XM");
        mouseOff_ = mouseMode != nullptr ? ::tiparm(mouseMode, 0) : "\x1b[?1000l";
    }
    // Curses sends what it has to say on starting; from here on the screen
    // writes to the terminal itself and curses stays silent until the end.
    ::refresh();
    if (setShape != nullptr) cursorShape_ = ::tiparm(setShape, kBlinkingBlock);
    send(cursorShape_);
    decoder_ = KeyDecoder(utf8);
    escapeDelayMs_ = escapeDelayFrom(std::getenv("ESCDELAY"));
    screen_ = std::make_unique<TerminalScreen>(tier, utf8, setShape != nullptr, codes, width_);
    screen_->setSize(LINES, COLS);
    setTitleCodes();
    // The window's title is the player's again when the game ends, whichever way.
    send(titleSave_);
    terminalsignals::setRestoreText(capabilityText("sgr0") + cursorReset_ +
                                    capabilityText("cnorm") + titleRestore_ + mouseOff_ +
                                    capabilityText("rmcup"));
    return true;
}

// The window's title: the terminal's status line where terminfo has one,
// else the xterm title that most terminal windows (and tmux) take.
void TerminalFrontEnd::setTitleCodes() {
    const char* toStatus = capability("tsl");
    const char* fromStatus = capability("fsl");
    if (toStatus != nullptr && fromStatus != nullptr) {
        screen_->setTitleCodes(::tiparm(toStatus, 0), fromStatus);
        titleRestore_ = capabilityText("dsl");
        return;
    }
    const char* term = std::getenv("TERM");
    const std::string_view type = term != nullptr ? term : "";
    for (const std::string_view kind : {"xterm", "tmux", "screen", "rxvt", "alacritty", "kitty",
                                        "foot", "wezterm", "vte", "konsole", "st-"}) {
        if (type.starts_with(kind)) {
            screen_->setTitleCodes("\x1b]2;", "\x07");
            // The title the window had is kept on the terminal's stack of titles.
            titleSave_ = "\x1b[22;0t";
            titleRestore_ = "\x1b[23;0t";
            return;
        }
    }
}

void TerminalFrontEnd::setHeading(std::string_view heading) {
    if (screen_) screen_->setHeading(heading);
}

void TerminalFrontEnd::setHint(std::string_view hint) {
    if (screen_) screen_->setNote(hint);
}

TerminalFrontEnd::~TerminalFrontEnd() {
    close();
    // Curses' own memory goes last, with the front end: a hand-over, which
    // starts the next program in this process, never needs it back, and
    // freeing it takes memory of its own.
    if (curses_ != nullptr) ::delscreen(curses_);
}

void TerminalFrontEnd::close() {
    if (curses_ != nullptr && !closed_) {
        if (screen_) send(screen_->restore());
        send(cursorReset_);
        send(titleRestore_);
        ::curs_set(1);
        ::endwin();
        closed_ = true;
    }
    terminalsignals::uninstall();
}

int TerminalFrontEnd::stopSignal() const {
    return terminalsignals::pendingStop();
}

void TerminalFrontEnd::checkStop() {
    if (const int signo = terminalsignals::pendingStop()) throw TerminalStop{signo};
}

void TerminalFrontEnd::handleResize() {
    if (!terminalsignals::takeResize()) return;
    winsize size{};
    if (::ioctl(kOutput, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    ::resizeterm(size.ws_row, size.ws_col);
    send(cursorShape_);  // a program run while the game was stopped may have changed it
    screen_->setSize(size.ws_row, size.ws_col);
}

void TerminalFrontEnd::present() {
    if (curses_ == nullptr || closed_) return;
    checkStop();
    handleResize();
    send(screen_->draw(display_));
}

void TerminalFrontEnd::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(kOutput, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd fd{kOutput, POLLOUT, 0};
            ::poll(&fd, 1, 100);
        } else if (n == 0 || errno != EINTR) {
            return;  // the terminal has gone away: the next wait says so
        }
    }
}

uint8_t TerminalFrontEnd::readKey() {
    for (;;) {
        if (runAskedView()) continue;
        present();
        if (const std::optional<uint8_t> key = queue_.pop()) {
            screen_->setNote(warning_);  // a screenshot's note lasts until the next key
            return *key;
        }
        wait(decoder_.pending() ? escapeTimeLeft() : -1);
    }
}

std::optional<uint8_t> TerminalFrontEnd::pollKey() {
    checkStop();
    while (readAvailable()) {
    }
    // A sequence cut off mid-way is waited for, so that its tail does not come
    // in later as keys of its own.
    while (decoder_.pending() && !queue_.full()) wait(escapeTimeLeft());
    return queue_.pop();
}

int TerminalFrontEnd::escapeTimeLeft() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - lastByte_);
    return std::max(0, escapeDelayMs_ - static_cast<int>(elapsed.count()));
}

void TerminalFrontEnd::wait(int timeoutMs) {
    pollfd fds[2] = {{kInput, POLLIN, 0}, {terminalsignals::wakeFd(), POLLIN, 0}};
    const int n = ::poll(fds, 2, timeoutMs);
    if (n < 0) {
        if (errno == EINTR) return;
        throw TerminalStop{SIGHUP};
    }
    if (n == 0) {
        if (decoder_.pending()) deliver(decoder_.timeOut());
        return;
    }
    if ((fds[1].revents & POLLIN) != 0) terminalsignals::drainWake();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) readAvailable(true);
    checkStop();
}

bool TerminalFrontEnd::readAvailable(bool ready) {
    // Read no more than the queue can take; the rest waits in the terminal.
    const size_t room = queue_.room();
    if (room == 0) return false;
    pollfd fd{kInput, POLLIN, 0};
    if (!ready && ::poll(&fd, 1, 0) <= 0) return false;
    uint8_t bytes[32];
    const ssize_t n = ::read(kInput, bytes, std::min(sizeof bytes, room));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n <= 0) throw TerminalStop{SIGHUP};  // the terminal has gone away
    lastByte_ = std::chrono::steady_clock::now();
    for (ssize_t i = 0; i < n; ++i) deliver(decoder_.feed(bytes[i]));
    return true;
}

void TerminalFrontEnd::deliver(const std::optional<DecodedKey>& decoded) {
    if (!decoded) return;
    if (decoded->kind == DecodedKey::Kind::screenshot) {
        takeScreenshot();
        return;
    }
    if (decoded->kind == DecodedKey::Kind::click) {
        walkTo(decoded->row, decoded->col);
        return;
    }
    if (decoded->kind == DecodedKey::Kind::view) {
        if (const std::optional<ViewKey> view = viewKeyOf(decoded->byte)) askForView(*view);
        return;
    }
    // Keys typed while the page cannot be seen are not taken as orders.
    if (!screen_->fits()) return;
    (void)queue_.push(decoded->byte);
}

// A click on a cell of the map while the command loop waits for a command:
// the digit keys that walk the cursor there. A walk starts from where the
// cursor waits, so not while keys are still on their way.
void TerminalFrontEnd::walkTo(int y, int x) {
    const std::optional<CommandWait>& wait = display_.commandWait();
    if (!wait || !queue_.empty() || !screen_->fits()) return;
    const FrameLayout& layout = screen_->layout();
    const int row = layout.pageRowAt(y);
    const int col = layout.pageColAt(x);
    if (row == 0 || col == 0) return;
    WalkKeys walk{};
    const size_t n = walkKeys(*wait, row, col, walk);
    (void)queue_.pushAll(std::span(walk).first(n));
}

void TerminalFrontEnd::setWarning(std::string_view text) {
    warning_.assign(text);
    screen_->setNote(warning_);
}

void TerminalFrontEnd::takeScreenshot() {
    std::string error;
    const std::string name = saveScreenshot(display_, screenshotDirectory_, error);
    screen_->setNote(name.empty() ? "Screenshot not saved: " + error : "Screenshot saved: " + name);
    send(screen_->draw(display_));
}

}  // namespace seneschal
