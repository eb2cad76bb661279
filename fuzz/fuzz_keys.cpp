// The key decoder on any bytes from a terminal. The first input byte chooses
// UTF-8 or not (its low bit), the second is the byte that stands for the ESC
// delay passing; the rest are fed one at a time. Checked at every byte:
//   - a key is never byte 0, a screenshot request or a click carries no byte,
//     and a view carries the number of its function key (F5, F6, F9);
//   - with nothing pending, a plain byte (1..126 but ESC) is its own key at
//     once and leaves nothing pending, and Delete is Backspace;
//   - the ESC key comes only from an ESC byte or from the delay;
//   - after the delay nothing is pending;
//   - a copy of the decoder taken at any point goes on exactly as the original.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "frontend/terminal/KeyDecoder.h"

namespace {

using seneschal::DecodedKey;
using seneschal::KeyDecoder;

[[noreturn]] void fail(const char* what, size_t at) {
    std::fprintf(stderr, "key decoder: %s at input byte %zu\n", what, at);
    std::abort();
}

void checkResult(const std::optional<DecodedKey>& k, bool fromEscapeOrDelay, size_t at) {
    if (!k) return;
    if (k->kind == DecodedKey::Kind::view) {
        // A view's byte is the number of its function key: F5, F6 or F9.
        if (k->byte != 5 && k->byte != 6 && k->byte != 9) fail("a view of no function key", at);
        return;
    }
    if (k->kind != DecodedKey::Kind::key) {
        if (k->byte != 0) fail("a screenshot request or a click carries a byte", at);
        if (k->kind == DecodedKey::Kind::screenshot && (k->row != 0 || k->col != 0))
            fail("a screenshot request carries a cell", at);
        return;
    }
    if (k->byte == 0) fail("a key of byte 0", at);
    if (k->byte == seneschal::kEscapeKey && !fromEscapeOrDelay) fail("an ESC key from no ESC", at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    KeyDecoder decoder((data[0] & 1) != 0);
    const uint8_t delay = data[1];
    for (size_t i = 2; i < size; ++i) {
        const uint8_t b = data[i];
        KeyDecoder copy = decoder;
        if (b == delay) {
            const std::optional<DecodedKey> k = decoder.timeOut();
            checkResult(k, true, i);
            if (decoder.pending()) fail("still pending after the delay", i);
            if (copy.timeOut() != k) fail("a copy times out otherwise", i);
            continue;
        }
        const bool wasPending = decoder.pending();
        const std::optional<DecodedKey> k = decoder.feed(b);
        checkResult(k, b == seneschal::kEscapeKey, i);
        if (copy.feed(b) != k || copy.pending() != decoder.pending()) {
            fail("a copy decodes otherwise", i);
        }
        if (!wasPending && b >= 1 && b <= 126 && b != seneschal::kEscapeKey) {
            if (!k || k->kind != DecodedKey::Kind::key || k->byte != b) {
                fail("a plain byte is not its own key", i);
            }
            if (decoder.pending()) fail("a plain byte leaves something pending", i);
        }
        if (!wasPending && b == 127 && (!k || k->byte != 8)) fail("Delete is not Backspace", i);
    }
    return 0;
}
