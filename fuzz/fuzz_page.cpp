// The web page's packets on any bytes: the reader of a page's packet keeps
// what it returns inside the packet and the page, the keys it gives are
// keys the display has, and a screen packet read as the page reads it never
// writes off the page. The first byte chooses the reader.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "frontend/served/ServedWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seneschal;
    if (size < 1) return 0;
    const std::span<const uint8_t> packet(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const std::optional<PagePacket> read = readPagePacket(packet);
        if (!read) return 0;
        if (packet.size() > kLongestPagePacket) std::abort();
        if (read->kind == PagePacket::Kind::click && (read->row < 1 || read->row > kScreenRows ||
                                                      read->col < 1 || read->col > kScreenCols)) {
            std::abort();
        }
        std::array<uint8_t, kLongestPagePacket> keys{};
        const size_t n = keysOfText(read->text, keys);
        for (size_t i = 0; i < n; ++i) {
            if (keys[i] < 0x20 && keys[i] != 27 && keys[i] != 13 && keys[i] != 9 && keys[i] != 8) {
                std::abort();
            }
        }
    } else {
        ServedScreen screen;
        (void)applyScreen(packet, screen);
    }
    return 0;
}
