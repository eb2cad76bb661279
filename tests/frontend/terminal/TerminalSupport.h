// Running programs from the tests: a command's output and exit status, and a
// tmux server of the test's own in which the game plays in a real terminal.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/Patience.h"

namespace seneschal::test {

struct CommandResult {
    int status = -1;     // the exit status, or 128 + the signal
    std::string output;  // standard output and standard error
};
CommandResult runCommand(const std::string& command);

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The tmux program on PATH, or empty.
std::string findTmux();

class TmuxSession {
  public:
    // A server on a socket in directory, with one window of the given size
    // running command.
    TmuxSession(const std::string& tmux, const std::string& directory, const std::string& command,
                int cols, int rows);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    [[nodiscard]] bool started() const { return started_; }
    // The window's text; with colours, as SGR escape sequences.
    [[nodiscard]] std::string capture(bool colours = false) const;
    // A tmux format of the pane, such as "#{cursor_x}".
    [[nodiscard]] std::string show(std::string_view format) const;
    // Keys in tmux's names ("Escape", "Right", "F12") or plain text.
    void send(std::string_view keys) const;
    // A click of the left mouse button on the terminal cell (x, y), from 0,
    // reported as a terminal that takes SGR mouse reports sends it.
    void click(int x, int y) const;
    void resize(int cols, int rows) const;
    // Waits (as long as a loaded machine needs, kPatience) until the window
    // shows one of the texts; which one, or -1. A short limit makes it a pause.
    int waitFor(std::initializer_list<std::string_view> texts, bool colours = false,
                std::chrono::milliseconds limit = kPatience) const;
    bool waitFor(std::string_view text, bool colours = false) const {
        return waitFor({text}, colours) == 0;
    }

  private:
    std::string tmux(const std::string& arguments) const;
    std::string base_;
    bool started_ = false;
};

}  // namespace seneschal::test
