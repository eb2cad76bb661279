#include <gtest/gtest.h>

#include "rules/RecruitRules.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

class Quiet final : public ListReports {};

// The kind's refusal once the cell has passed: the difficulty first, then the
// noble commands (knights alone count them), then the price (knight 50,
// yeoman 10, siege 40, wizard 60).
TEST(KindRefusal, DifficultyCommandsAndPriceInThatOrder) {
    struct Case {
        int kind, difficulty, used, ducats;
        KindRefusal want;
    } const cases[] = {
        {kKnight, 1, 0, 50, KindRefusal::none},
        {kKnight, 1, 1, 50, KindRefusal::none},
        {kKnight, 1, 2, 50, KindRefusal::nobleCommandsSpent},
        {kKnight, 1, 2, 0, KindRefusal::nobleCommandsSpent},  // before the price
        {kKnight, 1, 1, 49, KindRefusal::tooFewDucats},
        {kYeoman, 1, 2, 10, KindRefusal::none},  // not a noble command
        {kYeoman, 1, 5, 9, KindRefusal::tooFewDucats},
        {kSiege, 1, 0, 500, KindRefusal::notOffered},
        {kSiege, 2, 0, 40, KindRefusal::none},
        {kWizard, 3, 0, 500, KindRefusal::notOffered},
        {kWizard, 4, 2, 60, KindRefusal::none},
        {kWizard, 4, 0, 0, KindRefusal::tooFewDucats},
        {kDuke, 4, 0, 500, KindRefusal::notOffered},
        {kCaravan, 4, 0, 500, KindRefusal::notOffered},
        {0, 4, 0, 500, KindRefusal::notOffered},
        {9, 4, 0, 500, KindRefusal::notOffered},  // no kind: never read past the price table
        {-1, 4, 0, 500, KindRefusal::notOffered},
    };
    for (const Case& c : cases) {
        GameState g = makeGame(10, 10, 2);
        g.difficulty = static_cast<int16_t>(c.difficulty);
        g.ducats[1] = static_cast<int16_t>(c.ducats);
        EXPECT_EQ(kindRefusal(g, 1, c.kind, c.used), c.want)
            << "kind " << c.kind << " difficulty " << c.difficulty << " used " << c.used;
    }
}

// Key A as a program meets it: the cell's refusal comes before the kind's, a
// refusal changes nothing, and the recruit is paid for, placed and linked.
TEST(RecruitWhole, CellThenKindThenTheRecruit) {
    GameState g = makeGame(10, 10, 2);
    addVassal(g, 1, kKnight, 4, 4);
    setLand(g, 4, 5, 1, kClear);
    setLand(g, 4, 3, 1, kStream);
    g.ducats[1] = 30;
    const int strength = g.houseStrength[1];

    Quiet quiet;
    GameState copy = g;
    Recruit r = recruit(copy, 1, kKnight, 4, 3, 0, quiet);
    EXPECT_EQ(r.cell, RecruitRefusal::barredGround);
    EXPECT_EQ(r.kind, KindRefusal::none) << "not asked once the cell refuses";
    EXPECT_EQ(r.record, 0);

    r = recruit(copy, 1, kKnight, 4, 5, 0, quiet);
    EXPECT_EQ(r.cell, RecruitRefusal::none);
    EXPECT_EQ(r.kind, KindRefusal::tooFewDucats);
    EXPECT_EQ(copy.occupant, g.occupant);
    EXPECT_EQ(copy.nextUnusedSlot, g.nextUnusedSlot);

    r = recruit(copy, 1, kArcher, 4, 5, 2, quiet);
    ASSERT_NE(r.record, 0);
    EXPECT_EQ(copy.occupantAt(4, 5), occupantCode(1, kArcher));
    EXPECT_EQ(copy.ducats[1], 10);
    EXPECT_EQ(copy.houseStrength[1], strength + 20);
    EXPECT_EQ(copy.vassals.orderRow[r.record], -1);
    // Linked after the knight, in position order.
    EXPECT_EQ(copy.vassals.next[copy.vassals.next[1]], r.record);
}

TEST(RecruitWhole, AFullTableTakesNoRecruitAndChargesNothing) {
    GameState g = makeGame(10, 10, 2);
    addVassal(g, 1, kKnight, 4, 4);
    setLand(g, 4, 5, 1, kClear);
    g.nextUnusedSlot = kRecords;
    g.freeSlotCount = 0;
    struct Counting final : ListReports {
        int full = 0;
        void listsFull() override { ++full; }
    } reports;
    const Recruit r = recruit(g, 1, kYeoman, 4, 5, 0, reports);
    EXPECT_EQ(r.cell, RecruitRefusal::none);
    EXPECT_EQ(r.kind, KindRefusal::none);
    EXPECT_EQ(r.record, 0);
    EXPECT_EQ(reports.full, 1);
    EXPECT_EQ(g.ducats[1], 500);
    EXPECT_EQ(g.occupantAt(4, 5), occupantCode(1, kNoVassal));
}

}  // namespace
}  // namespace seneschal::test
