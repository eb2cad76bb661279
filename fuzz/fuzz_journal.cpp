// The orders journal on any bytes: a scan never reads past the file nor takes
// what follows the keys for keys, and a journal that scans as one of this
// state goes on from there: a key appended is read back after exactly the keys
// scanned, in either of its forms (two bytes a key in place, one appended).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/Journal.h"
#include "support/FuzzPhase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seneschal;
    fuzz::writeGameFile("game.journal", std::span<const uint8_t>(data, size));
    const std::string path = fuzz::gameDirectory() + "/game.journal";
    // The CRC the input's header names, so that most inputs are this state's.
    const uint32_t crc = size >= 10 ? data[6] | (data[7] << 8U) | (data[8] << 16U) |
                                          (static_cast<uint32_t>(data[9]) << 24U)
                                    : 0;
    const JournalScan scan = scanJournal(path, crc);
    if (scan.found != JournalFound::matching) return 0;
    if (scan.keys.size() > size) std::abort();  // a key read from nowhere
    Journal journal;
    std::string error;
    if (!journal.reopen(path, scan, error)) return 0;
    if (!journal.append(0x5A) || !journal.append(0xA5)) std::abort();
    journal.keepForLater(0);
    std::vector<uint8_t> expected = scan.keys;
    expected.push_back(0x5A);
    expected.push_back(0xA5);
    if (scanJournal(path, crc).keys != expected) std::abort();
    return 0;
}
