#include "frontend/terminal/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

namespace seneschal::terminalsignals {

namespace {

constexpr std::array<int, 4> kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A signal handler can reach nothing but static storage; this is the one
// place of the program that keeps state outside its objects.
struct Saved {
    volatile sig_atomic_t stop = 0;
    volatile sig_atomic_t resized = 0;
    int tty = -1;
    termios shellModes{};
    std::array<char, 256> restoreText{};
    size_t restoreLength = 0;
    int wake[2] = {-1, -1};
    struct sigaction previousStop[kStopSignals.size()]{};
    struct sigaction previousCrash[kCrashSignals.size()]{};
    struct sigaction previousResize {};
    struct sigaction previousContinue {};
    std::terminate_handler previousTerminate = nullptr;
    bool installed = false;
};
Saved saved;

void writeWake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(saved.wake[1], &byte, 1);
}

void onStop(int signo) {
    const int savedErrno = errno;
    if (saved.stop != 0) {
        // The game did not come back to restore the terminal: do it here.
        emergencyRestore();
        ::signal(signo, SIG_DFL);
        ::raise(signo);
    }
    saved.stop = signo;
    writeWake();
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    saved.resized = 1;
    writeWake();
    errno = savedErrno;
}

// SA_RESETHAND has put the default action back: raising again ends the process
// as the crash would have.
void onCrash(int signo) {
    emergencyRestore();
    ::raise(signo);
}

void onTerminate() {
    emergencyRestore();
    if (saved.previousTerminate != nullptr) saved.previousTerminate();
    std::abort();
}

void setHandler(int signo, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signo, &action, previous);
    // A signal the player's shell ignores (SIGHUP under nohup) stays ignored.
    if (previous->sa_handler == SIG_IGN) ::sigaction(signo, previous, nullptr);
}

}  // namespace

void setRestoreText(std::string_view restoreText) {
    // Blocked while it changes, so that a handler never sees half of it.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    saved.restoreLength = std::min(restoreText.size(), saved.restoreText.size());
    std::memcpy(saved.restoreText.data(), restoreText.data(), saved.restoreLength);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool install(int tty, const termios& shellModes) {
    if (saved.installed) return true;
    if (::pipe2(saved.wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    saved.tty = tty;
    saved.shellModes = shellModes;
    saved.restoreLength = 0;
    saved.stop = 0;
    saved.resized = 0;
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        setHandler(kStopSignals[i], onStop, SA_RESTART, &saved.previousStop[i]);
    }
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        setHandler(kCrashSignals[i], onCrash, SA_RESETHAND, &saved.previousCrash[i]);
    }
    setHandler(SIGWINCH, onResize, SA_RESTART, &saved.previousResize);
    // Back from a stop (Ctrl-Z): curses has put its own idea of the screen
    // back, and the game draws its own afresh, as after a resize.
    setHandler(SIGCONT, onResize, SA_RESTART, &saved.previousContinue);
    saved.previousTerminate = std::set_terminate(onTerminate);
    saved.installed = true;
    return true;
}

void uninstall() {
    if (!saved.installed) return;
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &saved.previousStop[i], nullptr);
    }
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &saved.previousCrash[i], nullptr);
    }
    ::sigaction(SIGWINCH, &saved.previousResize, nullptr);
    ::sigaction(SIGCONT, &saved.previousContinue, nullptr);
    std::set_terminate(saved.previousTerminate);
    ::close(saved.wake[0]);
    ::close(saved.wake[1]);
    saved.wake[0] = saved.wake[1] = -1;
    saved.tty = -1;
    saved.installed = false;
}

int pendingStop() {
    return saved.stop;
}

bool takeResize() {
    if (saved.resized == 0) return false;
    saved.resized = 0;
    return true;
}

int wakeFd() {
    return saved.wake[0];
}

void drainWake() {
    char buffer[64];
    while (::read(saved.wake[0], buffer, sizeof buffer) > 0) {
    }
}

void emergencyRestore() {
    if (saved.tty < 0) return;
    size_t done = 0;
    while (done < saved.restoreLength) {
        const ssize_t n =
            ::write(saved.tty, saved.restoreText.data() + done, saved.restoreLength - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::tcsetattr(saved.tty, TCSANOW, &saved.shellModes);
}

}  // namespace seneschal::terminalsignals
