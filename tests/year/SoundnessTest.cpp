/*
 * Checks the verdicts of unsoundness, judgeGame and finalStandings on small hand-made states. The
 * soundness cases each start from a fresh Sample that is known to pass, apply one kind of damage
 * and look for the message that names it. The end-of-game cases set standings, alliances and the
 * year by hand on a three-house game and compare the outcome. The damage is kept narrow, so where
 * the map, the lists and the free-slot stack overlap, a case also repairs the parts that would
 * trip another check first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "state/RuleTables.h"
#include "year/GameEnd.h"
#include "year/Soundness.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// House 1 has two vassals so that its list has a link to break: it runs from a to b. House 2's
// single baron supplies a record in use outside that list.
struct Sample {
    GameState game = makeGame(10, 10, 2);
    int a = 0;  // house 1's knight at (2, 2)
    int b = 0;  // house 1's yeoman at (2, 5)
    int c = 0;  // house 2's baron at (7, 7)
    Sample() {
        a = addVassal(game, 1, kKnight, 2, 2);
        b = addVassal(game, 1, kYeoman, 2, 5);
        c = addVassal(game, 2, kBaron, 7, 7);
    }
};

TEST(Soundness, ASoundStateHasNoProblem) {
    EXPECT_EQ(unsoundness(Sample().game), "");
}

// In occupantAt, 100 is house 1's land with no vassal on it, while 103 and 104 are that land with
// the knight a or the yeoman b on it.
TEST(Soundness, EveryKindOfDamageIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Sample&)> damage;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a loop", [](Sample& s) { s.game.vassals.next[s.b] = static_cast<int16_t>(s.a); },
         "is met twice"},
        {"a back link", [](Sample& s) { s.game.vassals.prev[s.b] = 2; }, "links back to 2, not"},
        {"a member of another house", [](Sample& s) { s.game.vassals.house[s.b] = 2; },
         "belongs to house 2"},
        {"out of order",
         [](Sample& s) {
             // The yeoman moves from (2, 5) to (2, 1) in both the record and the map, so the two
             // still agree. Only the list is wrong: it still reaches (2, 2) before (2, 1).
             s.game.occupantAt(2, 5) = 100;
             s.game.vassals.col[s.b] = 1;
             s.game.occupantAt(2, 1) = 104;
         },
         "out of position order"},
        {"the map disagrees", [](Sample& s) { s.game.occupantAt(2, 2) = 104; },
         "the map holds 104 there, not 103"},
        {"a vassal in no list",
         [](Sample& s) {
             // Ending the list at a cuts b off, while the map still shows b, so the map's cell
             // gives the stray away.
             s.game.vassals.next[s.a] = 0;
             s.game.occupantAt(2, 5) = 104;
         },
         "cell (2, 5) holds a vassal that is in no list"},
        {"a record in no list",
         [](Sample& s) {
             s.game.vassals.next[s.a] = 0;
             // With the cell emptied as well, only b's own record still tells of it.
             s.game.occupantAt(2, 5) = 100;
         },
         "holds a vassal that is in no list"},
        {"a stack entry in use",
         [](Sample& s) {
             s.game.freeSlots[1] = static_cast<int16_t>(s.c);
             s.game.freeSlotCount = 1;
         },
         "which holds a vassal"},
        {"a stack entry twice",
         [](Sample& s) {
             // Raising the mark to 20 makes 12 a slot that could have been handed out, so the
             // repeat is the one thing wrong with the stack.
             s.game.nextUnusedSlot = 20;
             s.game.freeSlots[1] = 12;
             s.game.freeSlots[2] = 12;
             s.game.freeSlotCount = 2;
         },
         "a second time"},
        {"a vassal beyond the never-used records", [](Sample& s) { s.game.nextUnusedSlot = 5; },
         "beyond nextUnusedSlot 5"},
        {"a stack entry never handed out",
         [](Sample& s) {
             s.game.freeSlots[1] = static_cast<int16_t>(s.game.nextUnusedSlot + 3);
             s.game.freeSlotCount = 1;
         },
         "at or beyond nextUnusedSlot"},
    };
    for (const Case& k : cases) {
        Sample s;
        k.damage(s);
        // Only part of each message is matched. An unnoticed damage gives an empty text, in which
        // nothing is found, so it fails too.
        EXPECT_NE(unsoundness(s.game).find(k.message), std::string::npos)
            << k.what << ": " << unsoundness(s.game);
    }
}

TEST(GameEnd, OneHouseOneAllianceOrTheLastYearEndsTheGame) {
    struct Case {
        const char* what;
        std::function<void(GameState&)> setUp;
        int gameYear;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"three houses", [](GameState&) {}, 5, Outcome::goesOn},
        {"one left", [](GameState& g) { g.standing[2] = g.standing[3] = 0; }, 5, Outcome::oneHouse},
        {"none left", [](GameState& g) { g.standing[1] = g.standing[2] = g.standing[3] = 0; }, 5,
         Outcome::nobodyLeft},
        {"all allied",
         [](GameState& g) {
             // The same ring of alliances is used again below without this line, and there the
             // game goes on.
             g.difficulty = 3;
             g.allianceOf(1, 2) = g.allianceOf(2, 3) = g.allianceOf(3, 1) = 1;
         },
         5, Outcome::oneAlliance},
        {"allied below difficulty 3",
         [](GameState& g) { g.allianceOf(1, 2) = g.allianceOf(2, 3) = g.allianceOf(3, 1) = 1; }, 5,
         Outcome::goesOn},
        {"the last year", [](GameState&) {}, 10, Outcome::lastYear},
    };
    for (const Case& k : cases) {
        GameState g = makeGame(5, 5, 3);
        k.setUp(g);
        // The last field is the final year: year 5 of 10 goes on, year 10 of 10 ends the game.
        YearRecord year{true, PhaseDue::year, static_cast<int16_t>(k.gameYear), 10};
        EXPECT_EQ(judgeGame(g, year), k.outcome) << k.what;
    }
}

TEST(GameEnd, TheFinalStandingsNameTheWinnerAndEveryHouseInOrder) {
    GameState g = makeGame(5, 5, 3);
    g.standing[1] = 2;
    g.standing[2] = 0;
    g.standing[3] = 1;
    // Holdings are packed in decimal pairs: 10203 is 1 * 10000 + 2 * 100 + 3, printed as 1/2/3.
    g.urbanHoldings[3] = 10203;
    const std::string text = finalStandings(g, {true, PhaseDue::year, 12, 12}, Outcome::lastYear);
    EXPECT_NE(text.find("ended in year 12"), std::string::npos) << text;
    EXPECT_NE(text.find("Charlie stands first and wins"), std::string::npos) << text;
    EXPECT_LT(text.find("Charlie"), text.find("Alpha"));
    EXPECT_EQ(text.find("Bravo"), std::string::npos) << "a house out of the game";
    EXPECT_NE(text.find("1/2/3"), std::string::npos) << text;
}

}  // namespace
}  // namespace seneschal::test
