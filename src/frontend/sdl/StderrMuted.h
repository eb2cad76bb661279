// While SDL opens a device, the libraries under it may print their complaints
// (no sound card, no sound server, no Wayland display) to stderr, which is the
// player's screen; they go to /dev/null instead, and stderr comes back as it
// was. SDL's own error text is still there to read.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace seneschal {

class StderrMuted {
  public:
    StderrMuted() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) muted_ = ::dup2(null, STDERR_FILENO) >= 0;
        if (null >= 0) ::close(null);
    }
    ~StderrMuted() {
        std::fflush(stderr);
        if (muted_) ::dup2(saved_, STDERR_FILENO);
        if (saved_ >= 0) ::close(saved_);
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

  private:
    int saved_ = -1;
    bool muted_ = false;
};

}  // namespace seneschal
