#include "frontend/headless/HeadlessKeyboard.h"

namespace seneschal {

uint8_t HeadlessKeyboard::readKey() {
    log_.snapshot(display_);
    if (next_ >= script_.size()) throw KeysExhausted{};
    return script_[next_++];
}

}  // namespace seneschal
