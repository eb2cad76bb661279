// The headless log: a snapshot of the shown page at every wait for a key, the
// sounds as they are made, and how the session ended.
#pragma once

#include <cstdio>
#include <string_view>

#include "platform/TextDisplay.h"

namespace seneschal {

class ScreenLog {
  public:
    // Writes to out, which may be null for no log. The log does not own the file.
    explicit ScreenLog(std::FILE* out) : out_(out) {}

    void snapshot(const TextDisplay& display);
    void tone(int hz, double ticks);
    void tune(std::string_view text);
    void end(std::string_view how);  // "handover yup", "left", "keys exhausted"
    [[nodiscard]] int waits() const { return waits_; }

  private:
    std::FILE* out_;
    int waits_ = 0;
};

}  // namespace seneschal
