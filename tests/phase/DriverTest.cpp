/*
 * Tests the orders phase from greeting to hand-over: which houses are greeted, what the greeting
 * shows, and which program follows. The phase goes through the houses in number order and waits
 * for a key at a greeting; a house without vassals is done after that key. Most tests script the
 * keys through runPhase, which returns true when the keys ran out at a wait, so the screen can be
 * examined as it stood there. It returns false when the phase ended, with the outcome in the
 * PhaseResult.
 */
#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// Four houses: 2 gives no orders, 4 has no standing; only 1 and 3 are greeted.
GameState fourHouses() {
    GameState g = makeGame(40, 60, 4);
    // Houses 2 and 4 fail one condition each, so a phase that tested just one of the two would
    // greet a house too many.
    g.houseControl[2] = 0;
    g.standing[4] = 0;
    return g;
}

TEST(Driver, GreetsOnlyTheHousesThatPlayInNumberOrder) {
    Harness h(fourHouses());
    std::vector<std::string> greetings;
    std::vector<int> borders;
    // Read the greeting as each key is asked for.
    h.keys("xy");
    // Stands in for the harness's keyboard so that the screen is copied during the wait, before
    // the answer lets the phase draw over the greeting.
    struct Probe final : Keyboard {
        Harness& h;
        std::vector<std::string>& seen;
        std::vector<int>& borders;
        int left = 2;
        Probe(Harness& hh, std::vector<std::string>& s, std::vector<int>& b)
            : h(hh), seen(s), borders(b) {}
        uint8_t readKey() override {
            // Starts at column 2 because the greeting has a blank in column 1.
            seen.push_back(h.text(22, 2, 39));
            borders.push_back(h.display.border());
            // Two reads are answered. A third is recorded first and then throws, so a surplus
            // greeting cannot keep the phase going.
            if (left-- == 0) throw KeysExhausted{};
            return 'x';
        }
        std::optional<uint8_t> pollKey() override { return std::nullopt; }
    } probe(h, greetings, borders);
    Platform io = h.with(probe, h.speaker);
    Phase phase{h.game, h.turn, io};
    const PhaseResult r = runOrdersPhase(phase);
    ASSERT_EQ(greetings.size(), 2U);
    EXPECT_EQ(greetings[0].substr(0, 35), "Alpha, thy seneschal awaits orders ");
    EXPECT_EQ(greetings[1].substr(0, 37), "Charlie, thy seneschal awaits orders ");
    // The border colour is the house's own number.
    EXPECT_EQ(borders, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.end, PhaseEnd::handedOver);
}

TEST(Driver, GreetingTextRowsAndColours) {
    Harness h(makeGame(40, 60, 3));
    // With houses 1 and 3 silenced, the first wait is house 2's greeting, and the empty script
    // stops there.
    h.game.houseControl[1] = 0;
    h.game.houseControl[3] = 0;
    h.keys("");
    EXPECT_TRUE(h.runPhase(""));
    EXPECT_EQ(h.text(22, 1, 35), " Bravo, thy seneschal awaits orders");
    EXPECT_EQ(h.text(24, 1, 27), " Press any key to begin....");
    EXPECT_EQ(h.attr(22, 2), attribute(kLightGreen, kBlack));
    EXPECT_EQ(h.attr(24, 27), attribute(kLightGreen, kBlack));
    EXPECT_EQ(h.display.border(), kGreen);
}

TEST(Driver, AlliesAreListedFromDifficulty3) {
    // The two values lie on either side of the limit, with the same alliances set.
    for (int difficulty : {2, 3}) {
        GameState g = makeGame(40, 60, 4);
        g.difficulty = static_cast<int16_t>(difficulty);
        g.allianceOf(1, 1) = 1;   // the house itself lists nothing
        g.allianceOf(1, 2) = -1;  // any non-zero entry is an alliance here
        g.allianceOf(1, 4) = 3;
        Harness h(g);
        EXPECT_TRUE(h.runPhase(""));
        if (difficulty == 2) {
            EXPECT_EQ(h.text(3, 1, 40), std::string(40, ' '));
            EXPECT_EQ(h.text(6, 1, 40), std::string(40, ' '));
            continue;
        }
        EXPECT_EQ(h.text(3, 1, 29), " Alpha, thou art allied with ");
        EXPECT_EQ(h.attr(3, 2), attribute(kLightBlue, kBlack));
        EXPECT_EQ(h.text(6, 1, 10), "    Bravo ");
        EXPECT_EQ(h.attr(6, 5), attribute(kLightGreen, kBlack));
        // Delta is house 4 but stands right below Bravo: house 3 is no ally and takes up no row.
        EXPECT_EQ(h.text(7, 1, 10), "    Delta ");
        EXPECT_EQ(h.attr(7, 5), attribute(kLightRed, kBlack));
        EXPECT_EQ(h.text(8, 1, 10), std::string(10, ' '));
    }
}

// A house count beyond the six houses a state can hold: the greeting looks at
// houses 1..6 only, so the entry read past them (here house 2's own entry for
// house 1) is not taken for an ally of house 1.
TEST(Driver, AlliesAreLookedForAmongTheSixHousesOnly) {
    GameState g = makeGame(40, 60, 2);
    // A search that ran up to this count would go on to houses 7 and 8.
    g.houseCount = 8;
    g.difficulty = 3;
    g.allianceOf(2, 1) = 1;
    g.houseControl[2] = 0;
    Harness h(g);
    EXPECT_TRUE(h.runPhase(""));
    // Shows that the greeting is on the screen, so the blank rows below mean no ally was found.
    EXPECT_EQ(h.text(22, 1, 8), " Alpha, ");
    for (int row : {3, 6, 7}) EXPECT_EQ(h.text(row, 1, 40), std::string(40, ' ')) << row;
}

TEST(Driver, NextProgramByDifficulty) {
    for (const auto& [difficulty, program] :
         {std::pair{1, "yup"}, {2, "yup"}, {3, "yeval"}, {4, "yeval"}}) {
        GameState g = makeGame(40, 60, 1);
        g.difficulty = static_cast<int16_t>(difficulty);
        Harness h(g);
        PhaseResult r{};
        // The single house has no vassal, so its greeting key is enough to finish the phase.
        EXPECT_FALSE(h.runPhase("x", &r));
        EXPECT_EQ(r.end, PhaseEnd::handedOver);
        EXPECT_EQ(r.nextProgram, program) << difficulty;
    }
}

TEST(Driver, AnEmptyGameHandsOverAtOnce) {
    GameState g = makeGame(40, 60, 2);
    // Either flag alone keeps its house out, and with no house left the phase must end without
    // waiting for a key.
    g.houseControl[1] = 0;
    g.standing[2] = 0;
    Harness h(g);
    PhaseResult r{};
    EXPECT_FALSE(h.runPhase("", &r));
    EXPECT_EQ(r.end, PhaseEnd::handedOver);
    EXPECT_EQ(h.log.waits(), 0);
}

TEST(Driver, AGreetingIsOnBlackAfterAnotherHousesTurn) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kKnight, 10, 10);
    addVassal(g, 2, kKnight, 30, 30);
    Harness h(g);
    // House 1 makes one null step (its loop ends in black on blue) and quits.
    EXPECT_TRUE(h.runPhase("5Q"));
    EXPECT_EQ(h.text(22, 1, 8), " Bravo, ");
    for (int row : {1, 10, 20, 23, 25}) {
        // The upper four bits of an attribute hold the background, so the text colour does not
        // matter here.
        for (int col : {1, 20, 40}) EXPECT_EQ(h.attr(row, col) >> 4, kBlack) << row << "," << col;
    }
}

}  // namespace
}  // namespace seneschal::test
