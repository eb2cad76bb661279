/*
 * Runs shell commands for tests that drive a program inside a private tmux server, and keeps their
 * files in a temporary directory. Each session action becomes one tmux command line sent through
 * runCommand, starting with the prefix built in the constructor, so all reach the same socket.
 * Tests send keys or clicks, then poll the captured pane until an expected text appears.
 */
#include "TerminalSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/Process.h"

namespace seneschal::test {

CommandResult runCommand(const std::string& command) {
    const ProgramRun run = runShell(command);
    return {run.status, run.out};
}

TempDirectory::TempDirectory() {
    // A writable array, since mkdtemp puts the chosen name in place of the X's. If it fails, path_
    // stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/seneschal-test-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
}

TempDirectory::~TempDirectory() {
    if (path_.empty()) return;
    // A game still ending in the directory may remove its lock file under our
    // feet; then the removal is simply tried again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // The error_code overloads report failure without throwing out of the destructor. Fifty
        // tries 10 ms apart give up after about half a second.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (!error && !std::filesystem::exists(path_)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string findTmux() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // Empty PATH entries are skipped: "/a::/b" tries /a/tmux, then /b/tmux.
        if (!dir.empty() && ::access((dir + "/tmux").c_str(), X_OK) == 0) return dir + "/tmux";
    }
    return {};
}

TmuxSession::TmuxSession(const std::string& tmux, const std::string& directory,
                         const std::string& command, int cols, int rows)
    // A server of the test's own: no configuration, a socket in the test's directory.
    : base_("TERM=xterm '" + tmux + "' -f /dev/null -S '" + directory + "/tmux.socket' ") {
    // Detached, so no terminal is needed; status 0 says the session was made, not that the command
    // in it keeps running.
    started_ = runCommand(base_ + "new-session -d -x " + std::to_string(cols) + " -y " +
                          std::to_string(rows) + " '" + command + "'")
                   .status == 0;
}

TmuxSession::~TmuxSession() {
    runCommand(base_ + "kill-server");
}

std::string TmuxSession::tmux(const std::string& arguments) const {
    return runCommand(base_ + arguments).output;
}

std::string TmuxSession::capture(bool colours) const {
    return tmux(colours ? "capture-pane -p -e -N -t 0" : "capture-pane -p -t 0");
}

std::string TmuxSession::show(std::string_view format) const {
    std::string out = tmux("display-message -p -t 0 '" + std::string(format) + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void TmuxSession::send(std::string_view keys) const {
    tmux("send-keys -t 0 " + std::string(keys));
}

void TmuxSession::click(int x, int y) const {
    // Press and release, 1-based, as tmux hands them on to a program that asked
    // for SGR mouse reports.
    char report[64];
    std::snprintf(report, sizeof report, "\x1b[<0;%d;%dM\x1b[<0;%d;%dm", x + 1, y + 1, x + 1,
                  y + 1);
    std::string hex;
    // Hex carries the escape byte through the shell as plain text: click(4, 2) starts with 1b 5b
    // 3c 30 3b 35 3b 33 4d, column 5 and row 3.
    for (const char c : std::string_view(report)) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02x", static_cast<unsigned char>(c));
        hex += byte;
    }
    tmux("send-keys -t 0 -H" + hex);
}

void TmuxSession::resize(int cols, int rows) const {
    tmux("resize-window -t 0 -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

// Returns the index of the first text in list order that is on the screen, or -1 at the limit. The
// screen is looked at once even with a limit of zero. With colours, escape sequences stand in the
// capture and can split a text.
int TmuxSession::waitFor(std::initializer_list<std::string_view> texts, bool colours,
                         std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        const std::string screen = capture(colours);
        int i = 0;
        for (std::string_view text : texts) {
            if (screen.find(text) != std::string::npos) return i;
            ++i;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

}  // namespace seneschal::test
