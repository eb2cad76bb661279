// The state file reader on any bytes: it refuses or accepts, and what it accepts
// it writes back identically.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "state/StateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seneschal;
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    if (!decodeState(std::span(data, size), *game, layout, error)) return 0;
    const std::vector<uint8_t> again = encodeState(*game, layout);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
