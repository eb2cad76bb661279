// One player per game: a lock beside the state file ("game.state.lock") that a
// second seneschal on the same state finds taken. The lock is held with
// flock(), so that it falls with its process however that process ends; the
// file holds the process number for the message, and a lock file left behind
// by a process that has died is taken over: removed, then made afresh. The
// lock is only ever a file of its own making, never one reached through a link.
// Taking it is also the moment to clear what a hand-over killed before its
// rename left beside the state (platform/FileIo.h, removeLeftoverTemporaries).
#pragma once

#include <optional>
#include <string>

namespace seneschal {

class StateLock {
  public:
    // Takes the lock of the state at statePath; nothing, with a message for
    // the player in error, when another process holds it or it cannot be made.
    static std::optional<StateLock> take(const std::string& statePath, std::string& error);

    StateLock(StateLock&& other) noexcept;
    StateLock& operator=(StateLock&&) = delete;
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
    ~StateLock();

    // Removes the lock file and gives the lock up. Again is harmless.
    void release();
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    StateLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_ = -1;
};

}  // namespace seneschal
