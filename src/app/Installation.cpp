/*
 * Takes the directory of the running executable as the starting point for finding the data files
 * and for wording commands the player can copy. commandFor weighs the copy beside this program
 * against the one PATH leads to, and passes a full path through shellWord.
 */
#include "app/Installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace seneschal {

namespace {

// The same file, by device and inode: PATH may reach it through a link.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

// The first PATH entry that holds an executable `name`, as the shell looks.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (dir.empty() || dir[0] != '/') continue;  // relative entries change with the directory
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

std::string ownDirectory() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure gives an empty directory, which the callers here take as unknown.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string installedDataDirectory() {
    const std::string own = ownDirectory();
    const std::string candidates[] = {
        own.empty() ? std::string{} : own + "/" + SENESCHAL_DATA_FROM_BIN,
        SENESCHAL_DATA_DIR,
    };
    // The directory relative to the executable is tried before the fixed one, and either counts
    // only if its helpc.bld can be read.
    for (const std::string& dir : candidates) {
        if (!dir.empty() && ::access((dir + "/helpc.bld").c_str(), R_OK) == 0) return dir;
    }
    return {};
}

std::string commandFor(std::string_view program) {
    const std::string name(program);
    const std::string own = ownDirectory();
    if (own.empty()) return name;
    const std::string beside = own + "/" + name;
    if (::access(beside.c_str(), X_OK) != 0) return name;
    const std::string found = onPath(name);
    // The bare name will do only if PATH reaches this very copy; a different copy found earlier in
    // PATH would be started instead.
    if (!found.empty() && sameFile(found, beside)) return name;
    return shellWord(beside);
}

std::string shellWord(std::string_view text) {
    constexpr std::string_view kSafe =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+.,/:@%=";
    // Empty text must be quoted too, as '', or the shell would drop the word.
    if (!text.empty() && text.find_first_not_of(kSafe) == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new one opened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace seneschal
