/*
 * Cuts a name to 255 bytes, the most its one-byte length can count.
 */
#include "state/GameState.h"

#include <algorithm>

namespace seneschal {

void HouseName::assign(std::string_view name) {
    length = static_cast<uint8_t>(std::min<size_t>(name.size(), text.size()));
    std::copy_n(name.begin(), length, text.begin());
}

}  // namespace seneschal
