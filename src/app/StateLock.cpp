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
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::optional<StateLock> StateLock::take(const std::string& statePath, std::string& error) {
    const std::string path = statePath + ".lock";
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot make the lock file " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            const long holder = holderOf(fd);
            ::close(fd);
            if (why == EWOULDBLOCK) {
                error = statePath + " is being played already" +
                        (holder > 0 ? " (by process " + std::to_string(holder) + ")" : "") +
                        "; one player at a time per game. The lock is " + path + ".";
            } else {
                error = "cannot lock " + path + ": " + std::strerror(why);
            }
            return std::nullopt;
        }
        if (!stillAt(fd, path)) {
            ::close(fd);
            continue;
        }
        char pid[24];
        const int length = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
        // Should the number not be written, the lock holds all the same; only
        // a second player's message would lack it.
        [[maybe_unused]] const bool noted =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid, static_cast<size_t>(length), 0) == length;
        return StateLock(path, fd);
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
