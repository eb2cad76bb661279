// The keys a live front end has taken in and the phase has not read yet: a
// fixed ring, so that typing ahead costs no memory while the phase runs. When
// it is full, what comes more is not taken (the terminal keeps it unread).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace seneschal {

class KeyQueue {
  public:
    static constexpr size_t kCapacity = 64;

    [[nodiscard]] bool empty() const { return length_ == 0; }
    [[nodiscard]] bool full() const { return length_ == kCapacity; }
    [[nodiscard]] size_t room() const { return kCapacity - length_; }

    // False, the key dropped, when the queue is full.
    bool push(uint8_t key) {
        if (full()) return false;
        keys_[(start_ + length_) % kCapacity] = key;
        ++length_;
        return true;
    }
    // All of the keys or, when they do not all fit, none of them.
    bool pushAll(std::span<const uint8_t> keys) {
        if (keys.size() > room()) return false;
        for (const uint8_t key : keys) push(key);
        return true;
    }
    std::optional<uint8_t> pop() {
        if (empty()) return std::nullopt;
        const uint8_t key = keys_[start_];
        start_ = (start_ + 1) % kCapacity;
        --length_;
        return key;
    }

  private:
    std::array<uint8_t, kCapacity> keys_{};
    size_t start_ = 0;
    size_t length_ = 0;
};

}  // namespace seneschal
