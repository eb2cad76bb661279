/*
 * Logs each wait first, then takes the key from the script and, after it, from the stream.
 */
#include "frontend/headless/HeadlessKeyboard.h"

#include <unistd.h>

#include <cerrno>

namespace seneschal {

uint8_t HeadlessKeyboard::readKey() {
    log_.snapshot(display_);
    if (next_ < script_.size()) return script_[next_++];
    if (streamFd_ >= 0) {
        uint8_t key = 0;
        ssize_t n;
        do n = ::read(streamFd_, &key, 1);
        while (n < 0 && errno == EINTR);
        if (n == 1) {
            // Stream keys count in keysRead() too, which takes next_ past the script's size.
            ++next_;
            return key;
        }
    }
    throw KeysExhausted{};
}

}  // namespace seneschal
