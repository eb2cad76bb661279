// The keyboard as the phase sees it: one key at a time without echo, and a look
// at the keys already waiting.
#pragma once

#include <cstdint>
#include <optional>

namespace seneschal {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Waits for a key and returns its byte (27 is ESC).
    virtual uint8_t readKey() = 0;
    // A key already typed, taken without waiting; none when the buffer is empty.
    virtual std::optional<uint8_t> pollKey() = 0;
};

// Thrown by a scripted keyboard when its script has run out: the session ends
// there, wherever the phase was waiting.
struct KeysExhausted {};

}  // namespace seneschal
