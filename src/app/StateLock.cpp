#include "app/StateLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/YearBook.h"
#include "app/YearChart.h"
#include "platform/FileIo.h"

namespace seneschal {

namespace {

// The process number written in the lock file, or 0.
long holderOf(int fd) {
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    return std::strtol(text, nullptr, 10);
}

// True when fd is still the file at path: the holder before us may have
// removed it between our open and our lock.
bool stillAt(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// What is wrong with something at the lock's name that could not be opened as a lock.
std::string notALock(const std::string& path, const FileFault& fault) {
    if (fault.kind == FileFault::Kind::system) {
        // Perhaps a lock, perhaps not: there is no telling whether someone plays.
        return "the lock file " + path + " " + fault.text() +
               ", so whether another player holds this state cannot be told";
    }
    const std::string what = fault.kind == FileFault::Kind::link ? std::string("is a symbolic link")
                                                                 : "is " + fault.text();
    return "the lock file " + path + " " + what +
           ", not a lock of this game; remove it to play this state";
}

// What a write killed before its rename left in the game directory: the
// state's temporary beside the file it replaces, the news's, the record of the
// years' and the end's chart's.
void removeLeftovers(const std::string& state) {
    removeLeftoverTemporaries(state, Links::refuse);
    removeLeftoverTemporaries(splitPath(state).directory + "/msg.dat", Links::refuse);
    removeLeftoverTemporaries(yearBookPathFor(state), Links::refuse);
    removeLeftoverTemporaries(yearChartPathFor(state), Links::refuse);
}

}  // namespace

std::optional<StateLock> StateLock::take(const std::string& statePath, std::string& error) {
    // Beside the state itself, not beside a link to it: every way to one
    // state takes the one lock.
    const std::string state = resolveLinks(statePath, error);
    if (state.empty()) {
        error = statePath + ": " + error;
        return std::nullopt;
    }
    const std::string path = state + ".lock";
    for (int attempt = 0; attempt < 10; ++attempt) {
        // A lock is only ever a file made here and now: never an existing
        // file, never through a link, so that nothing else is written to.
        FileFault fault;
        FileHandle fd = createNewFile(path.c_str(), 0644, fault);
        if (fd.open()) {
            // Another start may have found it before it was locked, taken it
            // for a stale one and removed it: then it is tried again.
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !stillAt(fd.get(), path)) continue;
            char pid[24];
            const int length =
                std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
            // Should the number not be written, the lock holds all the same; only
            // a second player's message would lack it.
            [[maybe_unused]] const bool noted =
                ::pwrite(fd.get(), pid, static_cast<size_t>(length), 0) == length;
            // No game holds the state now: what a hand-over killed before its
            // rename left beside it can go.
            removeLeftovers(state);
            return StateLock(path, fd.release());
        }
        if (fault.error != EEXIST) {
            error = "cannot make the lock file " + path + ": " + std::strerror(fault.error);
            return std::nullopt;
        }
        // Something is there already: a game's lock, held or left by a process
        // that has died, or something that is no lock at all.
        FileHandle held = openRegularFile(path.c_str(), O_RDONLY, Links::refuse, fault);
        if (!held.open()) {
            if (fault.kind == FileFault::Kind::missing) continue;  // just released
            error = notALock(path, fault);
            return std::nullopt;
        }
        if (::flock(held.get(), LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            const long holder = holderOf(held.get());
            if (why == EWOULDBLOCK) {
                error = statePath + " is being played already" +
                        (holder > 0 ? " (by process " + std::to_string(holder) + ")" : "") +
                        "; one player at a time per game. The lock is " + path + ".";
            } else {
                error = "cannot lock " + path + ": " + std::strerror(why);
            }
            return std::nullopt;
        }
        // Left by a process that has died: removed while held, then made afresh.
        if (stillAt(held.get(), path) && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = "cannot take over the lock " + path +
                    " that an ended game left: " + std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "cannot lock " + path + ": it keeps being replaced";
    return std::nullopt;
}

StateLock::StateLock(StateLock&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    other.fd_ = -1;
}

StateLock::~StateLock() {
    release();
}

void StateLock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody takes a lock on a file that is
    // about to vanish.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace seneschal
