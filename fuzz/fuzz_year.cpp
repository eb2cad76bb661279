// The year on damaged states. The first input byte seeds the year's generator,
// the second says how many years to play (1..4), the rest is a state file.
// Its last four bytes are set to the checksum of the bytes before them, so
// that a change reaches the loader's checks and the year instead of stopping at
// the checksum (the state file's own target covers that). The state is decoded
// as seneschal-year decodes it; one that unsoundness refuses is refused. One it
// accepts is played year after year, as seneschal-year plays it (whatever
// phase the state says is due), and after each year it must still be sound and
// keep its invariants (support/YearInvariants.h), until the game ends and its
// final standings are printed.
// The seeds are new worlds of several sizes, the same after a few years, the
// full world of 290 vassals, and a few of them with treasuries, prices,
// standings or orders at the ends of their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "state/StateFile.h"
#include "state/YearFields.h"
#include "support/Invariants.h"
#include "support/YearInvariants.h"
#include "year/GameEnd.h"
#include "year/Soundness.h"
#include "year/Year.h"

namespace {

using namespace seneschal;

void fail(const char* what, const std::string& failure, int year) {
    std::fprintf(stderr, "%s after year %d: %s\n", what, year, failure.c_str());
    std::abort();
}

struct YearMachine {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    std::unique_ptr<YearWork> work = std::make_unique<YearWork>();
    std::unique_ptr<News> news = std::make_unique<News>();
    Random random;
    Year year{*game, *work, *news, random};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 + 4) return 0;
    const uint8_t seed = data[0];
    const int years = 1 + data[1] % 4;
    std::vector<uint8_t> bytes(data + 2, data + size);
    const uint32_t crc = stateCrc(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));

    static YearMachine m;
    *m.game = GameState{};
    StateFileLayout layout;
    std::string error;
    if (!decodeState(bytes, *m.game, layout, error)) return 0;
    if (const std::string problem = unsoundness(*m.game); !problem.empty()) return 0;
    YearRecord record = readYearRecord(layout);
    // The orders phase's own invariants, where the state kept them to begin with.
    const bool phaseSound = fuzz::checkInvariants(*m.game).empty();

    m.random.seed(seed);
    for (int y = 0; y < years; ++y) {
        const fuzz::BeforeYear before = fuzz::lookBeforeYear(*m.game);
        m.work->gameYear = record.gameYear;
        playYear(m.year);
        if (m.news->count < 0 || m.news->count > kMaxDispatches)
            fail("news out of range", std::to_string(m.news->count), record.gameYear);
        m.game->dispatchCount = static_cast<int16_t>(m.news->count);
        if (std::string failure = fuzz::checkYearInvariants(*m.game, layout, before);
            !failure.empty())
            fail("broken invariant", failure, record.gameYear);
        if (phaseSound) {
            if (std::string failure = fuzz::checkInvariants(*m.game); !failure.empty())
                fail("broken phase invariant", failure, record.gameYear);
        }
        if (const Outcome outcome = judgeGame(*m.game, record); outcome != Outcome::goesOn) {
            // The standings are printed whatever the houses' names hold.
            if (finalStandings(*m.game, record, outcome).empty())
                fail("no final standings", "", record.gameYear);
            break;
        }
        if (record.gameYear == 32767) break;
        ++record.gameYear;
    }
    return 0;
}
