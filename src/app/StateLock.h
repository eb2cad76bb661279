// One player per game: a lock beside the state file ("game.state.lock"; beside
// the file a link leads to, for a state that is a link) that a second
// seneschal on the same state finds taken, by whichever path it came. The lock is held with
// flock(), so that it falls with its process however that process ends; the
// file holds the process number for the message, and a lock file left behind
// by a process that has died is taken over: removed, then made afresh. The
// lock is only ever a file of its own making, never one reached through a link.
// Taking it is also the moment to clear what a write of the state or of
// msg.dat killed before its rename left in the game directory
// (platform/FileIo.h, removeLeftoverTemporaries).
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
