// Nothing is allocated while the phase runs: from the first greeting to the
// hand-over of a long session with every command, the heap is not touched; nor
// while the year plays, on a full world and through years of a new one.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "CountingAllocator.h"
#include "frontend/headless/HeadlessMachine.h"
#include "phase/Driver.h"
#include "state/NewWorld.h"
#include "state/RuleTables.h"
#include "state/YearFields.h"
#include "support/YearWorld.h"
#include "year/Soundness.h"
#include "year/Year.h"

namespace {
std::atomic<bool>& counting = seneschal::test::countingAllocations;
std::atomic<long>& allocations = seneschal::test::allocationsCounted;
}  // namespace

namespace seneschal {
namespace {

// Starts counting when the game first waits for a key (the first greeting).
class CountingKeyboard final : public Keyboard {
  public:
    explicit CountingKeyboard(Keyboard& inner) : inner_(inner) {}
    uint8_t readKey() override {
        counting = true;
        return inner_.readKey();
    }
    std::optional<uint8_t> pollKey() override { return inner_.pollKey(); }

  private:
    Keyboard& inner_;
};

// Two houses with nobles, soldiers and a wizard on land to build on.
GameState busyWorld() {
    static constexpr std::string_view names[] = {"Anjou", "Blois"};
    GameState g = emptyWorld(40, 60, names, 30000, 4);
    for (int h = 1; h <= 2; ++h) {
        g.houseStrength[h] = 1000;
        g.allianceOf(h, 3 - h) = 1;
    }
    for (int c = 0; c < 60; ++c) {
        for (int r = 0; r < 40; ++r) {
            const int house = c < 30 ? 1 : 2;
            g.occupantAt(r, c) = static_cast<int16_t>(occupantCode(r < 20 ? house : 0, 0));
            g.terrainAt(r, c) = static_cast<int16_t>((r + c) % 7 == 0 ? kForest : kClear);
        }
    }
    for (int h = 1; h <= 2; ++h) {
        const int c0 = h == 1 ? 10 : 40;
        (void)placeVassal(g, h, kDuke, 10, c0);
        (void)placeVassal(g, h, kBaron, 10, c0 + 1);
        for (int i = 0; i < 6; ++i) (void)placeVassal(g, h, kKnight, 12, c0 - 3 + i);
        (void)placeVassal(g, h, kYeoman, 14, c0);
        (void)placeVassal(g, h, kArcher, 14, c0 + 2);
        (void)placeVassal(g, h, kWizard, 16, c0);
    }
    return g;
}

// A turn that tries every command: moves and scrolls, orders, recruits, works,
// ranks, reports and the overview, with their prompts answered.
std::string everyCommand() {
    std::string k = "x";  // the greeting's key
    for (int round = 0; round < 3; ++round) {
        k += "66668888222244442222";                       // cursor moves and scrolls
        k += std::string(45, '6') + std::string(45, '4');  // horizontal scrolls
        k += "N"
             "0"
             "8"
             "3"
             "N"
             "0"
             "5"
             "N"
             "0"
             "q";  // orders, a hold, a cancel
        k += "A3"
             "A4"
             "A5"
             "A6"
             "A7"
             "A0";  // recruits and a cancel
        k += "P"
             "T"
             "F"
             "C"
             "V"
             "R"
             "V"
             "S"
             "S";  // land works and the siege change
        k += "E"
             "E";  // elevations
        k += "Hx"
             "HTx"
             "Dx"
             "Ux"
             "Wx"
             "Ox"
             "L"
             "q";  // reports, overview, overlay
        k += "\x1b"
             "5";  // ESC then a digit
    }
    return k + "Q";
}

TEST(Allocation, NothingIsAllocatedFromTheFirstGreetingToTheHandOver) {
#ifndef SENESCHAL_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without a sanitizer";
#endif
    auto game = std::make_unique<GameState>(busyWorld());
    auto turn = std::make_unique<TurnState>();
    const std::string turnKeys = everyCommand();
    const std::string script = turnKeys + turnKeys;  // both houses' turns
    const std::span<const uint8_t> keys(reinterpret_cast<const uint8_t*>(script.data()),
                                        script.size());
    HeadlessMachine machine(keys, nullptr, 11);
    CountingKeyboard keyboard(machine.keyboard);
    Platform io = machine.with(keyboard, machine.speaker);
    Phase phase{*game, *turn, io};

    allocations = 0;
    PhaseResult result{};
    bool exhausted = false;
    try {
        result = runOrdersPhase(phase);
    } catch (const KeysExhausted&) {
        exhausted = true;
    }
    counting = false;
    EXPECT_FALSE(exhausted);
    EXPECT_EQ(result.end, PhaseEnd::handedOver);
    EXPECT_EQ(allocations.load(), 0);
    // The session did what it says: every key read, recruits taken, works paid.
    EXPECT_EQ(machine.keyboard.keysRead(), script.size());
    EXPECT_GT(game->nextUnusedSlot, 23);
    EXPECT_LT(game->ducats[1], 30000);
    EXPECT_LT(game->ducats[2], 30000);
}

// A world for the year and the years to play on it.
struct YearCase {
    const char* name;
    void (*make)(GameState&);
    int vassals;  // on the world as made; 0: as many as it has
    int years;
    int16_t level = kUsualLevel;  // the level its computer houses play at
};

void fullWorld(GameState& game) {
    makeFullYearWorld(7, game);
}
void newWorld(GameState& game) {
    makeNewWorld({5, kMaxHouses, kMaxMapRows, kMaxMapCols, 4, 0}, game);
}
void smallWorld(GameState& game) {
    makeNewWorld({9, kMaxHouses, 12, 20, 3, 2}, game);
}

int vassalCount(const GameState& game) {
    int n = 0;
    for (int s = game.houseCount + 1; s < kRecords; ++s) n += game.vassals.kind[s] != kNoVassal;
    return n;
}

TEST(Allocation, NothingIsAllocatedWhileTheYearIsPlayed) {
#ifndef SENESCHAL_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without a sanitizer";
#endif
    // The full world's first years, and a new world's from its start to the
    // time the houses meet and fight.
    for (const YearCase& c :
         {YearCase{"full world", fullWorld, kFullWorldVassals, 3},
          YearCase{"full world, strongest level", fullWorld, kFullWorldVassals, 5, kStrongestLevel},
          YearCase{"new world", newWorld, 0, 30},
          YearCase{"small world with players", smallWorld, 0, 30}}) {
        SCOPED_TRACE(c.name);
        auto game = std::make_unique<GameState>();
        c.make(*game);
        ASSERT_EQ(unsoundness(*game), "");
        if (c.vassals > 0) {
            ASSERT_EQ(vassalCount(*game), c.vassals);
        }
        auto work = std::make_unique<YearWork>();
        work->level.fill(c.level);
        auto news = std::make_unique<News>();
        Random random;
        random.seed(3);
        Year year{*game, *work, *news, random};
        int dispatches = 0;
        for (int y = 1; y <= c.years; ++y) {
            work->gameYear = y;
            allocations = 0;
            counting = true;
            playYear(year);
            counting = false;
            EXPECT_EQ(allocations.load(), 0) << "year " << y;
            ASSERT_EQ(unsoundness(*game), "") << "year " << y;
            dispatches += news->count;
        }
        // The years did what a year does: the houses met and the news tells of it.
        EXPECT_GT(dispatches, 0);
    }
}

}  // namespace
}  // namespace seneschal

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
