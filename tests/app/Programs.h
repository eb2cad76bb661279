// Running the built programs from a test, and reading the headless log.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace seneschal::test {

#ifdef SENESCHAL_STATE_BIN
inline constexpr const char* kStateTool = SENESCHAL_STATE_BIN;
#else
inline constexpr const char* kStateTool = "seneschal-state";
#endif
inline constexpr const char* kGame = SENESCHAL_BIN;

struct ProgramRun {
    int status = -1;  // the exit status; 128 + the signal for a program killed by one
    std::string out;
    std::string err;
};

// Runs program with args (no shell), standard input empty, and collects what it printed.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    TempDir io;
    const std::string outPath = io.file("out");
    const std::string errPath = io.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::vector<uint8_t> out = readBytes(outPath);
    const std::vector<uint8_t> err = readBytes(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

// One snapshot of the headless log: the header's values and the 25 rows of
// characters (as code points) and attributes (two hex digits a cell).
struct Screen {
    std::string header;
    int border = -1;
    std::vector<std::u32string> chars;
    std::vector<std::string> attrRows;

    // Rows and columns from 1, as on the screen.
    [[nodiscard]] std::u32string text(int row, int first, int last) const {
        return chars[row - 1].substr(first - 1, last - first + 1);
    }
    [[nodiscard]] std::string attr(int row, int col) const {
        return attrRows[row - 1].substr(2 * (col - 1), 2);
    }
    // The attribute of every cell of the range, when they are all the same; else "mixed".
    [[nodiscard]] std::string attrOfAll(int row, int first, int last) const {
        const std::string a = attr(row, first);
        for (int c = first + 1; c <= last; ++c) {
            if (attr(row, c) != a) return "mixed";
        }
        return a;
    }
};

struct ScreenLogFile {
    std::vector<Screen> screens;
    std::vector<std::string> lines;  // every line that is not part of a snapshot
};

inline std::u32string fromUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(length);
    }
    return out;
}

inline ScreenLogFile readScreenLog(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t b : bytes) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(b));
        }
    }
    ScreenLogFile log;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("=== wait ") || i + 50 >= lines.size()) {
            log.lines.push_back(lines[i]);
            continue;
        }
        Screen s;
        s.header = lines[i];
        s.border = std::stoi(lines[i].substr(lines[i].rfind(' ') + 1));
        for (int r = 1; r <= 25; ++r) s.chars.push_back(fromUtf8(lines[i + r]));
        for (int r = 26; r <= 50; ++r) s.attrRows.push_back(lines[i + r]);
        log.screens.push_back(std::move(s));
        i += 50;
    }
    return log;
}

// How the session ended: the log's last line.
inline std::string lastLine(const ScreenLogFile& log) {
    return log.lines.empty() ? "" : log.lines.back();
}

inline std::u32string u32(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

}  // namespace seneschal::test
