/*
 * Finds the next phase program and replaces the running process with it, so a hand-over that works
 * does not return and one that returns has set a message. prepareHandover does the search ahead of
 * time, and the handOver that takes its result searches again only if that path is empty or can no
 * longer be run. The state file must be written before either is called, since the messages tell
 * the player that the game is saved.
 */
#include "app/Handover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/Installation.h"

namespace seneschal {

namespace {

// A program is a regular file that may be run; a directory of its name is not.
bool executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string findNextProgram(std::string_view program) {
    const std::string name(program);
    const std::string own = ownDirectory();
    if (!own.empty() && executable(own + "/" + name)) return own + "/" + name;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        // Without a colon the whole rest is the last entry: "/usr/bin:/bin" gives "/usr/bin", then
        // "/bin", and the loop ends.
        const size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // Only absolute directories: an empty entry, ".", or any relative one
        // would mean the game directory, where anyone who can write there
        // could plant a "yup" of their own.
        if (dir.empty() || dir[0] != '/') continue;
        if (executable(dir + "/" + name)) return dir + "/" + name;
    }
    return {};
}

PreparedHandover prepareHandover(std::string_view program) {
    return PreparedHandover{std::string(program), findNextProgram(program)};
}

void handOver(const PreparedHandover& next, const std::string& statePath, std::string& message,
              std::string_view self) {
    // The other overload either starts the program from a new place or words the not-found
    // message.
    if (next.path.empty() || !executable(next.path)) {
        handOver(next.program, statePath, message, self);
        return;
    }
    // execv takes pointers to non-const characters but does not change the strings, and it needs
    // the closing null pointer.
    char* const argv[] = {const_cast<char*>(next.program.c_str()),
                          const_cast<char*>(statePath.c_str()), nullptr};
    ::execv(next.path.c_str(), argv);
    // No test is needed, since execv returns only when it fails.
    message = "The next phase program " + next.path + " could not be started (" +
              std::strerror(errno) + "). The game is saved in " + statePath + ".";
}

void handOver(std::string_view program, const std::string& statePath, std::string& message,
              std::string_view self) {
    const std::string path = findNextProgram(program);
    if (path.empty()) {
        message = "The next phase program \"" + std::string(program) + "\" was not found beside " +
                  std::string(self) + " or on PATH. The game is saved in " + statePath +
                  "; start \"" + std::string(program) + " " + statePath + "\" to go on.";
        return;
    }
    // A string_view need not end in a zero byte, so execv gets a copy that does.
    const std::string argv0(program);
    char* const argv[] = {const_cast<char*>(argv0.c_str()), const_cast<char*>(statePath.c_str()),
                          nullptr};
    ::execv(path.c_str(), argv);
    message = "The next phase program " + path + " could not be started (" + std::strerror(errno) +
              "). The game is saved in " + statePath + ".";
}

}  // namespace seneschal
