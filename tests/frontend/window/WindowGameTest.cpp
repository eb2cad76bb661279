// The game played in the window through SDL's events, as a player types it:
// it hands over the same state as the headless run of the same keys, also
// when the window is closed in the middle of a turn and the game resumed from
// its journal; a click on the map walks the cursor there, a click elsewhere
// or during a prompt does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>

#include "WindowSupport.h"
#include "app/DemoGame.h"
#include "app/Journal.h"
#include "frontend/headless/HeadlessMachine.h"
#include "phase/Driver.h"
#include "platform/Machine.h"
#include "state/RuleTables.h"
#include "state/StateFile.h"
#include "support/CaseName.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

constexpr int kSeed = 17;

// Every house's turn in the demo: its news and greeting, moves (on the keypad,
// the top row and the arrow keys in turn), orders, recruits, works and
// reports, then Q; Qs enough for the houses that remain.
const std::string kKeys = std::string("  ") + "6N063N0521A4Dx" + "Ux" + "P" + "Q" + "  " +
                          "2N082A3" + "Wx" + "Q" + "  " + "44N0417" + "Hx" + "Q" + "  " + "9" +
                          "T" + "\x1b" + "x" + "Q" + "QQQQQQQQQQ";

class SilentSpeaker final : public Speaker {
  public:
    void tone(int, double) override {}
    void tune(std::string_view) override {}
};

struct Played {
    PhaseEnd end = PhaseEnd::left;
    std::vector<uint8_t> state;
};

std::vector<uint8_t> stateBytes(const GameState& game) {
    return encodeState(game, StateFileLayout{});
}

Played headlessRun(const GameState& initial, std::string_view keys, const std::string& directory) {
    auto game = std::make_unique<GameState>(initial);
    auto turn = std::make_unique<TurnState>();
    const std::vector<uint8_t> bytes(keys.begin(), keys.end());
    auto machine = std::make_unique<HeadlessMachine>(bytes, nullptr, kSeed, directory);
    Phase phase{*game, *turn, machine->io};
    const PhaseResult result = runOrdersPhase(phase);
    return {result.end, stateBytes(*game)};
}

// The phase on a machine of the live kind, its keys from the window (through
// the journal when one is given).
struct Click {
    size_t keyIndex;
    int row;
    int col;
};

std::optional<Played> windowRun(GameState& game, std::string_view keys,
                                const std::string& directory, bool closeAfter,
                                Journal* journal = nullptr, std::span<const uint8_t> replay = {},
                                std::span<const Click> clicks = {}) {
    auto machine = std::make_unique<Machine>(kSeed, directory);
    std::string error;
    auto window = WindowFrontEnd::open(machine->display, directory, error);
    EXPECT_NE(window, nullptr) << error;
    if (!window) return std::nullopt;
    SdlPlayer player(*window, keys, closeAfter);
    for (const Click& c : clicks) player.clickBefore(c.keyIndex, c.row, c.col);
    SilentSpeaker speaker;
    std::optional<JournalKeyboard> journalled;
    if (journal != nullptr) journalled.emplace(*window, *journal, replay);
    Keyboard& keyboard = journalled ? static_cast<Keyboard&>(*journalled) : *window;
    Platform io = machine->with(keyboard, speaker);
    auto turn = std::make_unique<TurnState>();
    Phase phase{game, *turn, io};
    const PhaseResult result = runOrdersPhase(phase);
    return Played{result.end, stateBytes(game)};
}

class WindowGame : public ::testing::Test {
  protected:
    void SetUp() override {
        useOffscreenVideo();
        ASSERT_FALSE(dir.path().empty());
    }
    TempDir dir;
    GameState demo = makeDemoGame();
};

TEST_F(WindowGame, AKeyScriptTypedInTheWindowHandsOverWhatTheHeadlessRunDoes) {
    const Played headless = headlessRun(demo, kKeys, dir.path());
    ASSERT_EQ(headless.end, PhaseEnd::handedOver) << "the script plays every house";
    auto game = std::make_unique<GameState>(demo);
    const std::optional<Played> window = windowRun(*game, kKeys, dir.path(), false);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->end, PhaseEnd::handedOver);
    EXPECT_TRUE(window->state == headless.state) << "the same orders, recruits and works";
    EXPECT_FALSE(window->state == stateBytes(demo)) << "the script changes the game";
}

TEST_F(WindowGame, AWindowClosedMidTurnGoesOnFromItsJournal) {
    const Played headless = headlessRun(demo, kKeys, dir.path());
    const std::string statePath = dir.file("game.state");
    std::string error;
    ASSERT_TRUE(writeStateFile(statePath, demo, StateFileLayout{}, error)) << error;
    // Cut off in the second house's turn: the window closes while a key is awaited.
    const size_t cut = kKeys.find("2A3");
    {
        Journal journal;
        const JournalStart start = startJournal(
            journal, statePath, kSeed, [](size_t, const void*) { return false; }, nullptr);
        ASSERT_TRUE(start.ok) << start.message;
        auto game = std::make_unique<GameState>(demo);
        EXPECT_THROW(
            windowRun(*game, std::string_view(kKeys).substr(0, cut), dir.path(), true, &journal),
            WindowClosed);
        EXPECT_TRUE(journal.keepForLater(0));
    }
    // Started again: the journal is found and taken up, the rest typed.
    Journal journal;
    size_t offered = 0;
    const JournalStart start = startJournal(
        journal, statePath, 0,
        [](size_t keys, const void* context) {
            *static_cast<size_t*>(const_cast<void*>(context)) = keys;
            return true;
        },
        &offered);
    ASSERT_TRUE(start.ok) << start.message;
    EXPECT_EQ(offered, cut);
    EXPECT_EQ(start.seed, kSeed);
    auto game = std::make_unique<GameState>(demo);
    const std::optional<Played> resumed = windowRun(*game, std::string_view(kKeys).substr(cut),
                                                    dir.path(), false, &journal, start.replay);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->end, PhaseEnd::handedOver);
    EXPECT_TRUE(resumed->state == headless.state);
}

// Two knights of house 1: the first (selected at the turn's start) stands at
// the page's row 6, column 6, the second at row 9, column 10.
GameState twoKnights() {
    GameState g = makeGame(40, 60, 1);
    (void)addVassal(g, 1, kKnight, 5, 5);
    (void)addVassal(g, 1, kKnight, 8, 9);
    return g;
}

struct ClickCase {
    const char* what;
    std::string windowKeys;
    std::vector<Click> clicks;
    std::string typedKeys;  // the same, typed
};

class MapClicks : public WindowGame, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MapClicks, AreTheKeysThatWalkThere) {
    const ClickCase& c = GetParam();
    const GameState world = twoKnights();
    const Played typed = headlessRun(world, c.typedKeys, dir.path());
    ASSERT_EQ(typed.end, PhaseEnd::handedOver);
    auto game = std::make_unique<GameState>(world);
    const std::optional<Played> clicked =
        windowRun(*game, c.windowKeys, dir.path(), false, nullptr, {}, c.clicks);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->end, PhaseEnd::handedOver);
    EXPECT_TRUE(clicked->state == typed.state) << c.what;
    EXPECT_FALSE(typed.state == stateBytes(world)) << "an order was given";
}

INSTANTIATE_TEST_SUITE_P(
    Window, MapClicks,
    ::testing::Values(
        // The greeting's key, a click on the second knight, its order: east, one step.
        ClickCase{"a click on a map cell", "x061Q", {{1, 9, 10}}, "x3336061Q"},
        ClickCase{"a click during the direction prompt", "x061Q", {{2, 9, 10}}, "x061Q"},
        ClickCase{"a click on the status rows", "x061Q", {{1, 24, 10}}, "x061Q"},
        ClickCase{"a click on the border", "x061Q", {{1, 0, 0}}, "x061Q"},
        ClickCase{"a click in the greeting", "x3336061Q", {{0, 9, 10}}, "x3336061Q"}),
    CaseName());

}  // namespace
}  // namespace seneschal::test
