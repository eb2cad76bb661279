// The same state and seed give the same year, byte for byte, from one build to
// the next: a few seeded games are played year after year, and the state, the
// news and the year's events after each year are hashed together. A change to
// the year's rules or choices changes the hashes (put the new ones in the
// table, which the failure prints); a change made only for speed must not.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "state/NewWorld.h"
#include "state/StateFile.h"
#include "support/YearWorld.h"
#include "year/YearRun.h"

namespace seneschal::test {
namespace {

// FNV-1a, 64 bits.
struct Hash {
    uint64_t value = 14695981039346656037ULL;
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ULL;
        }
    }
    void add(int n) { add(&n, sizeof n); }
};

// What a year leaves: the state as its file holds it, msg.dat's dispatches,
// the year's events, the pacts offered and what is due next.
uint64_t yearHash(const YearMachine& m, const YearRecord& record) {
    Hash h;
    const std::vector<uint8_t> bytes = encodeState(*m.game, {});
    h.add(bytes.data(), bytes.size());
    h.add(m.news->count);
    for (int i = 0; i < m.news->count; ++i) {
        const DispatchRecord& d = m.news->items[i];
        for (const int n : {d.dispatchKind, d.firstHouse, d.firstValue, d.secondHouse,
                            d.secondValue, d.eventRow, d.eventCol}) {
            h.add(n);
        }
    }
    const YearEvents& events = m.work->events;
    h.add(events.count);
    h.add(events.dropped);
    for (int i = 0; i < events.count; ++i) {
        const YearEvent& e = events.items[i];
        for (const int n : {static_cast<int>(e.kind), int{e.round}, int{e.house}, int{e.vassalKind},
                            int{e.other}, int{e.otherKind}, int{e.won}, int{e.row}, int{e.col},
                            int{e.fromRow}, int{e.fromCol}, int{e.value}}) {
            h.add(n);
        }
    }
    for (const int16_t offer : record.pactOffer) h.add(offer);
    h.add(record.gameYear);
    h.add(static_cast<int>(record.phaseDue));
    return h.value;
}

struct Game {
    const char* name;
    void (*make)(GameState&);
    std::array<int16_t, kHouseSlots> levels;
    int years;
    uint64_t expected;  // the hash of all its years' hashes
};

void fullWorld(GameState& game) {
    makeFullYearWorld(7, game);
}
void newWorld(GameState& game) {
    makeNewWorld({21, kMaxHouses, kMaxMapRows, kMaxMapCols, 4, 0}, game);
}
void smallWorld(GameState& game) {
    makeNewWorld({8, 4, 12, 20, 3, 1}, game);
}

// Plays the game's years (or to its end); the hash of every year's hash.
uint64_t playGame(const Game& g, std::string& years) {
    auto m = std::make_unique<YearMachine>();
    g.make(*m->game);
    YearRecord record;
    record.present = true;
    record.phaseDue = PhaseDue::year;
    record.houseLevel = g.levels;
    Hash all;
    for (int y = 1; y <= g.years; ++y) {
        const Outcome outcome = runYear(*m, record, 1000 + static_cast<uint32_t>(y));
        const uint64_t h = yearHash(*m, record);
        all.add(&h, sizeof h);
        char line[48];
        std::snprintf(line, sizeof line, " %d:%016llx", y, static_cast<unsigned long long>(h));
        years += line;
        if (outcome != Outcome::goesOn) break;
        record.phaseDue = PhaseDue::year;
    }
    return all.value;
}

TEST(YearHash, TheSameStatesAndSeedsPlayTheSameYearsAsBefore) {
    const std::array<Game, 3> games{{
        {"full world, strongest level", fullWorld, {0, 4, 4, 4, 4, 4, 4}, 6, 0xb2ee97bbe311cae3ULL},
        {"new world, every level", newWorld, {0, 1, 2, 3, 4, 4, 3}, 20, 0x9bbcc6d9c4d60191ULL},
        {"small world with a player", smallWorld, {0, 0, 2, 3, 4, 0, 0}, 20, 0xde5b5f0a5cc49eeeULL},
    }};
    for (const Game& g : games) {
        std::string years;
        const uint64_t h = playGame(g, years);
        EXPECT_EQ(h, g.expected) << g.name << ": the years played otherwise. If the year's rules "
                                 << "or choices were changed on purpose, the new hash is 0x"
                                 << std::hex << h << std::dec << "; each year's:" << years;
    }
}

}  // namespace
}  // namespace seneschal::test
