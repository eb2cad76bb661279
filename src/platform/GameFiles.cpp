/*
 * Joins fixed file names to a stored directory and reads through plain descriptors, retrying any
 * read that a signal interrupts. The dispatch file keeps its descriptor, and so its read position,
 * between calls; the help file is opened, read and closed within one call. Each open leaves its
 * result in lastFault_, which the help lookup uses to decide whether the fallback directory is
 * tried.
 */
#include "platform/GameFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/FileIo.h"

namespace seneschal {

GameFiles::GameFiles(std::string_view directory) {
    const size_t n = std::min(directory.size(), directory_.size() - 1);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0) std::memcpy(directory_.data(), directory.data(), n);
    directory_[n] = '\0';
}

GameFiles::~GameFiles() {
    closeDispatchFile();
}

bool GameFiles::pathOf(const char* name, std::array<char, 4096>& out) const {
    const int n = directory_[0] == '\0'
                      ? std::snprintf(out.data(), out.size(), "%s", name)
                      : std::snprintf(out.data(), out.size(), "%s/%s", directory_.data(), name);
    // snprintf returns the length it wanted to write: 4095 characters fit beside the terminator,
    // 4096 mean a cut path, which is refused.
    return n > 0 && static_cast<size_t>(n) < out.size();
}

bool GameFiles::openDispatchFile() {
    closeDispatchFile();
    std::array<char, 4096> path{};
    // Set before the path is built, so that a path too long does not leave an earlier call's fault
    // standing.
    lastFault_ = FileFault::Kind::system;
    if (!pathOf("msg.dat", path)) return false;
    FileFault fault;
    dispatchFd_ = openRegularFile(path.data(), O_RDONLY, Links::follow, fault).release();
    lastFault_ = fault.kind;
    return dispatchFd_ >= 0;
}

void GameFiles::closeDispatchFile() {
    if (dispatchFd_ >= 0) ::close(dispatchFd_);
    // Keeps a second close, or the destructor, from closing a number the system may have given to
    // another file.
    dispatchFd_ = -1;
}

long GameFiles::readDispatchFile(char* buffer, long size) {
    if (dispatchFd_ < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(dispatchFd_, buffer, static_cast<size_t>(size));
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

void GameFiles::setHelpFallback(std::string_view directory) {
    const size_t n = std::min(directory.size(), helpFallback_.size() - 1);
    if (n > 0) std::memcpy(helpFallback_.data(), directory.data(), n);
    helpFallback_[n] = '\0';
    hasHelpFallback_ = true;
}

long GameFiles::readHelpFile(uint8_t* buffer, long size, bool& longer) {
    std::array<char, 4096> path{};
    lastFault_ = FileFault::Kind::system;
    if (!pathOf("helpc.bld", path)) return -1;
    const long count = readHelpFileAt(path, buffer, size, longer);
    // Only a missing file leads to the fallback; one that exists but fails is reported as it is.
    if (count >= 0 || lastFault_ != FileFault::Kind::missing || !hasHelpFallback_) return count;
    if (helpFallback_[0] == '\0') return kNoHelpFile;
    const int n = std::snprintf(path.data(), path.size(), "%s/helpc.bld", helpFallback_.data());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return kNoHelpFile;
    const long installed = readHelpFileAt(path, buffer, size, longer);
    return installed < 0 && lastFault_ == FileFault::Kind::missing ? kNoHelpFile : installed;
}

long GameFiles::readHelpFileAt(const std::array<char, 4096>& path, uint8_t* buffer, long size,
                               bool& longer) {
    longer = false;
    FileFault fault;
    const int fd = openRegularFile(path.data(), O_RDONLY, Links::follow, fault).release();
    lastFault_ = fault.kind;
    if (fd < 0) return -1;
    long total = 0;
    while (total < size) {
        // One read may return fewer bytes than asked, so the loop goes on until the buffer is full
        // or the file ends.
        const ssize_t n = ::read(fd, buffer + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0) break;
        total += n;
    }
    // Only a full buffer leaves open whether more follows, so one more byte is tried; a file of
    // exactly size bytes gives 0 there.
    if (total == size) {
        uint8_t extra = 0;
        ssize_t n;
        do n = ::read(fd, &extra, 1);
        while (n < 0 && errno == EINTR);
        longer = n > 0;
    }
    ::close(fd);
    return total;
}

}  // namespace seneschal
