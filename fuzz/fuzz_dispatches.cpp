// The dispatch file on any bytes: the number reader never reads past its input
// or a fault, and the dispatches shown from it stay on the screen and in the
// name tables. The first two input bytes are the dispatch count announced.
#include <cstddef>
#include <cstdint>
#include <span>

#include "reports/Dispatches.h"
#include "state/DispatchReader.h"
#include "support/FuzzPhase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seneschal;
    if (size < 2) return 0;
    const std::span<const uint8_t> file(data + 2, size - 2);

    DispatchReader reader(file);
    DispatchRecord record;
    // Seven numbers need at least one byte each, so the input bounds the count.
    for (size_t i = 0; i <= file.size() && reader.next(record) == DispatchStatus::ok; ++i) {
    }

    GameState game = fuzz::smallGame();
    game.dispatchCount = static_cast<int16_t>((data[0] | (data[1] << 8)) & 0x3FF);
    fuzz::writeGameFile("msg.dat", file);
    static const uint8_t keys[] = {'x', 'x'};
    fuzz::FuzzPhase p(game, keys);
    for (int h = 1; h <= 2; ++h) {
        p.turn->currentHouse = static_cast<int16_t>(h);
        try {
            showDispatches(p.phase);
        } catch (const KeysExhausted&) {
        }
    }
    return 0;
}
