// Keys from a script: each byte one key, typed at the moment the phase reads it,
// so none is ever waiting in the buffer. Every wait is logged as a snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frontend/headless/ScreenLog.h"
#include "platform/Keyboard.h"
#include "platform/TextDisplay.h"

namespace seneschal {

class HeadlessKeyboard final : public Keyboard {
  public:
    // The script must outlive the keyboard.
    HeadlessKeyboard(std::span<const uint8_t> script, const TextDisplay& display, ScreenLog& log)
        : script_(script), display_(display), log_(log) {}

    // Logs the shown page, then hands out the next key; throws KeysExhausted
    // once the script has run out.
    uint8_t readKey() override;
    std::optional<uint8_t> pollKey() override { return std::nullopt; }
    [[nodiscard]] size_t keysRead() const { return next_; }
    // A new script, read from its start.
    void setScript(std::span<const uint8_t> script) {
        script_ = script;
        next_ = 0;
        streamFd_ = -1;
    }
    // Keys read from a file descriptor as they come (a pipe), after the script.
    void setStream(int fd) { streamFd_ = fd; }

  private:
    std::span<const uint8_t> script_;
    size_t next_ = 0;
    int streamFd_ = -1;
    const TextDisplay& display_;
    ScreenLog& log_;
};

}  // namespace seneschal
