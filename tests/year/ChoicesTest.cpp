// What a computer house must choose in a handful of situations: the recruit
// it takes and the order it gives, one row each, so that a change of its
// choices shows as the row it breaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "state/RuleTables.h"
#include "state/YearFields.h"
#include "year/Campaign.h"
#include "year/ComputerHouses.h"
#include "year/Intel.h"
#include "year/Spending.h"
#include "year/Vassals.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// House 1, a computer house at the usual level, holds rows 4..12, columns
// 4..12 of a 20 x 30 world of clear land; house 2 holds columns 20..26.
GameState twoHouses(int ducats = 300, int difficulty = 3) {
    GameState g = makeGame(20, 30, 2);
    g.difficulty = static_cast<int16_t>(difficulty);
    g.houseControl[1] = 0;
    g.ducats[1] = static_cast<int16_t>(ducats);
    for (int r = 4; r <= 12; ++r) {
        for (int c = 4; c <= 12; ++c) setLand(g, r, c, 1, kClear);
    }
    for (int r = 0; r < 20; ++r) {
        for (int c = 20; c <= 26; ++c) setLand(g, r, c, 2, kClear);
    }
    return g;
}

// The kind of the first recruit the house took: the lowest of the records
// handed out from `from` on (a fresh world has no free records to hand out first).
int firstRecruit(const GameState& g, int house, int from) {
    int first = 0;
    for (int v = g.vassals.next[house]; v > 0; v = g.vassals.next[v]) {
        if (v >= from && (first == 0 || v < first)) first = v;
    }
    return first == 0 ? int{kNoVassal} : g.vassals.kind[first];
}

struct RecruitCase {
    const char* situation;
    std::function<void(GameState&)> make;
    int kind;  // the first recruit's kind
};

TEST(Choices, TheKindRecruitedFirstIsTheOneTheSituationCallsFor) {
    const RecruitCase cases[] = {
        {"at peace with nobles enough: a yeoman to take land",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 8);
             addVassal(g, 1, kKnight, 6, 6);
             addVassal(g, 1, kKnight, 10, 10);
             addVassal(g, 2, kDuke, 8, 24);
         },
         kYeoman},
        {"a lone duke: a knight, to have nobles to recruit beside",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 8);
             addVassal(g, 2, kDuke, 8, 24);
         },
         kKnight},
        {"an enemy within reach of the duke: an archer",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 8);
             addVassal(g, 1, kKnight, 6, 6);
             addVassal(g, 1, kKnight, 10, 10);
             addVassal(g, 2, kKnight, 8, 11);
         },
         kArcher},
        {"enemy walls in sight: a siege engine",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 8);
             addVassal(g, 1, kKnight, 6, 6);
             addVassal(g, 1, kKnight, 10, 10);
             setLand(g, 8, 13, 2, kTown);
             addVassal(g, 2, kDuke, 8, 24);
         },
         kSiege},
    };
    for (const RecruitCase& c : cases) {
        SCOPED_TRACE(c.situation);
        GameState g = twoHouses();
        c.make(g);
        const int from = g.nextUnusedSlot;
        YearRig rig(std::move(g));
        rig.work->level[1] = kUsualLevel;
        surveyHouse(*rig.game, 1, rig.work->view);
        Campaign campaign;
        chooseCampaign(*rig.game, rig.work->view, levelPlay[kUsualLevel], campaign);
        recruitForHouse(rig.year, 1, rig.work->view, campaign, 0);
        EXPECT_EQ(firstRecruit(*rig.game, 1, from), c.kind)
            << "recruited a " << kindName[firstRecruit(*rig.game, 1, from)];
        EXPECT_EQ(rig.problems(), "");
    }
}

// Where the vassal is sent: the cell its order leads to, judged by a test of
// the row, column and distance to a landmark.
struct OrderCase {
    const char* situation;
    std::function<int(GameState&)> make;  // returns the vassal to watch
    std::function<bool(const GameState&, int row, int col, int fromRow, int fromCol)> wanted;
    const char* says;
};

int distance(int r1, int c1, int r2, int c2) {
    return std::max(std::abs(r1 - r2), std::abs(c1 - c2));
}

TEST(Choices, EachKindGoesWhereItsAimSendsIt) {
    const OrderCase cases[] = {
        {"a baron at the edge of its land with no enemy near holds its ground, taking no land",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 5);
             addVassal(g, 2, kDuke, 8, 24);
             return addVassal(g, 1, kBaron, 8, 12);  // free land east of it
         },
         [](const GameState&, int r, int c, int fr, int fc) { return r == fr && c == fc; },
         "holds"},
        {"an archer goes to where its shot reaches the enemy its duke sees",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 8);
             addVassal(g, 2, kKnight, 8, 14);
             return addVassal(g, 1, kArcher, 8, 10);
         },
         [](const GameState&, int r, int c, int, int) { return distance(r, c, 8, 14) <= 2; },
         "within 2 of the enemy knight"},
        {"a siege engine goes beside the enemy town it sees",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 5);
             setLand(g, 8, 14, 2, kTown);
             for (int c = 13; c <= 15; ++c) setLand(g, 7, c, 2, kClear);
             addVassal(g, 2, kDuke, 8, 24);
             return addVassal(g, 1, kSiege, 8, 12);
         },
         [](const GameState&, int r, int c, int, int) { return distance(r, c, 8, 14) <= 1; },
         "beside the town"},
        {"a knight with nothing near marches on the house its campaign goes against",
         [](GameState& g) {
             addVassal(g, 1, kDuke, 8, 5);
             addVassal(g, 2, kDuke, 8, 24);
             // Its own land all round it but to the east, where house 2's lies.
             for (int r = 0; r < 20; ++r) {
                 for (int c = 0; c < 20; ++c) setLand(g, r, c, 1, kClear);
                 for (int c = 27; c < 30; ++c) setLand(g, r, c, 1, kClear);
             }
             return addVassal(g, 1, kKnight, 8, 16);
         },
         [](const GameState&, int, int c, int, int fc) { return c > fc; }, "east, toward house 2"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.situation);
        GameState g = twoHouses(0);  // no ducats: no recruit stands in the way
        const int v = c.make(g);
        const int fromRow = g.vassals.row[v];
        const int fromCol = g.vassals.col[v];
        YearRig rig(std::move(g));
        rig.work->level[1] = kUsualLevel;
        playComputerHouse(rig.year, 1);
        const VassalTable& t = rig.game->vassals;
        ASSERT_GE(t.orderRow[v], 0) << "no order";
        EXPECT_TRUE(c.wanted(*rig.game, t.orderRow[v], t.orderCol[v], fromRow, fromCol))
            << "sent to " << t.orderRow[v] << "," << t.orderCol[v] << " from " << fromRow << ","
            << fromCol << "; wanted: " << c.says;
    }
}

// Key S where it pays: a yeoman at enemy walls no siege engine stands by
// becomes one, at the levels that storm walls.
TEST(Choices, AYeomanAtEnemyWallsBecomesASiegeEngine) {
    for (const int level : {2, 3}) {
        GameState g = twoHouses(200);
        addVassal(g, 1, kDuke, 8, 5);
        const int yeoman = addVassal(g, 1, kYeoman, 8, 12);
        setLand(g, 8, 13, 2, kTown);
        addVassal(g, 2, kDuke, 8, 24);
        YearRig rig(std::move(g));
        rig.work->level[1] = static_cast<int16_t>(level);
        surveyHouse(*rig.game, 1, rig.work->view);
        convertForSiege(rig.year, 1, rig.work->view);
        const int kind = rig.game->vassals.kind[yeoman];
        EXPECT_EQ(kind, level >= 3 ? kSiege : kYeoman) << "level " << level;
        EXPECT_EQ(rig.game->ducats[1], level >= 3 ? 200 - rig.game->recruitCost[kSiege] : 200);
        EXPECT_EQ(rig.problems(), "");
    }
}

// Key P where it pays: trees round a threatened heir, at the ruthless level.
TEST(Choices, ABaronThreatenedInTheOpenIsGivenTrees) {
    for (const int level : {3, 4}) {
        GameState g = twoHouses(200);
        addVassal(g, 1, kDuke, 8, 5);
        const int baron = addVassal(g, 1, kBaron, 8, 10);
        addVassal(g, 2, kKnight, 8, 13);
        YearRig rig(std::move(g));
        rig.work->level[1] = static_cast<int16_t>(level);
        surveyHouse(*rig.game, 1, rig.work->view);
        coverHeir(rig.year, 1, rig.work->view);
        const GameState& s = *rig.game;
        const int terrain = s.terrainAt(s.vassals.row[baron], s.vassals.col[baron]);
        EXPECT_EQ(terrain, level == 4 ? kForest : kClear) << "level " << level;
        EXPECT_EQ(s.terrainAt(7, 9), level == 4 ? kForest : kClear) << "and round it";
        EXPECT_EQ(s.ducats[1], level == 4 ? 200 - workCost[kWorkPlant] : 200);
    }
}

// The game's last year, when a ducat kept counts a tenth of one spent: the
// levels that spend out turn their yeomen into siege engines with what is
// left, and recruit past their share of the records, which no house needs
// after the last year.
TEST(Choices, InTheLastYearWhatIsLeftIsSpent) {
    struct Case {
        const char* situation;
        int level;
        int year;  // of a game whose last year is 10
        int engines;
        bool recruits;  // beyond its share of the records
    };
    const Case cases[] = {
        {"the cunning level in the last year", 3, 10, 3, true},
        {"the cunning level the year before", 3, 9, 0, false},
        {"the steady level keeps its ducats", 2, 10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // House 1 holds the west of the world with a duke, three yeomen in
        // the open and as many more as fill its share of the records.
        GameState g = makeGame(20, 30, 2);
        g.difficulty = 3;
        g.houseControl[1] = 0;
        g.ducats[1] = 600;
        for (int r = 0; r < 20; ++r) {
            for (int col = 0; col < 30; ++col) setLand(g, r, col, col < 20 ? 1 : 2, kClear);
        }
        addVassal(g, 1, kDuke, 10, 10);
        addVassal(g, 2, kDuke, 10, 25);
        std::vector<int> open;
        for (const int col : {2, 4, 6}) open.push_back(addVassal(g, 1, kYeoman, 2, col));
        const int share = (kRecords - 1 - 2) / 2;
        int vassals = 4;
        for (int r = 4; r < 20 && vassals < share; ++r) {
            for (int col = 0; col < 20 && vassals < share; ++col) {
                if (std::abs(r - 10) <= 1 && std::abs(col - 10) <= 1) continue;  // room to recruit
                addVassal(g, 1, kYeoman, r, col);
                ++vassals;
                g.terrainAt(r, col) = kForest;  // no siege engine is made there
            }
        }
        YearRig rig(std::move(g));
        rig.work->level[1] = static_cast<int16_t>(c.level);
        rig.work->yearLimit = 10;
        rig.work->gameYear = c.year;
        const int before = rig.game->nextUnusedSlot;
        surveyHouse(*rig.game, 1, rig.work->view);
        Campaign campaign;
        chooseCampaign(*rig.game, rig.work->view, levelPlay[c.level], campaign);
        recruitForHouse(rig.year, 1, rig.work->view, campaign, 0);
        const int recruited = rig.game->nextUnusedSlot - before;
        const int left = rig.game->ducats[1];
        spendOnSiegeEngines(rig.year, 1);
        int engines = 0;
        for (const int v : open) engines += rig.game->vassals.kind[v] == kSiege ? 1 : 0;
        EXPECT_EQ(recruited > 0, c.recruits) << recruited << " recruited";
        EXPECT_EQ(engines, c.engines) << "of the three yeomen in the open";
        // Every engine made, the new recruits' too, for the engine's price.
        int allEngines = 0;
        const VassalTable& t = rig.game->vassals;
        for (int v = t.next[1]; v > 0; v = t.next[v]) allEngines += t.kind[v] == kSiege ? 1 : 0;
        EXPECT_EQ(rig.game->ducats[1], left - allEngines * rig.game->recruitCost[kSiege]);
        if (!c.recruits) {
            EXPECT_EQ(rig.game->ducats[1], 600) << "kept";
        }
        EXPECT_EQ(rig.problems(), "");
    }
}

// The campaign: the house a computer house marches on, from what it sees.
TEST(Choices, TheCampaignGoesAgainstTheHouseTheLevelPicks) {
    struct Case {
        const char* situation;
        int level;
        bool weakFar;  // house 3, the weaker, holds land farther off than house 2's
        bool seesEnemies;
        int enemy;  // 0: nobody's land or the unseen
    };
    const Case cases[] = {
        {"the steady level goes against the nearest house it sees", 2, true, true, 2},
        {"the cunning level goes against the weakest house it sees", 3, true, true, 3},
        {"with no house's land in sight there is no enemy", 3, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        GameState g = makeGame(20, 40, 3);
        g.difficulty = 3;
        g.houseControl[1] = 0;
        addVassal(g, 1, kDuke, 10, 10);
        addVassal(g, 2, kKnight, 0, 0);
        addVassal(g, 2, kKnight, 0, 2);
        addVassal(g, 3, kYeoman, 0, 38);
        if (c.seesEnemies) {
            setLand(g, 10, 13, 2, kClear);  // 3 cells east of the duke
            setLand(g, 10, 15, 3, kClear);  // 5 cells east
        }
        YearRig rig(std::move(g));
        surveyHouse(*rig.game, 1, rig.work->view);
        Campaign campaign;
        chooseCampaign(*rig.game, rig.work->view, levelPlay[c.level], campaign);
        EXPECT_TRUE(campaign.any);
        EXPECT_EQ(campaign.enemy, c.enemy);
        if (c.enemy != 0) {
            EXPECT_EQ(campaign.goal.col, c.enemy == 2 ? 13 : 15);
        }
    }
}

}  // namespace
}  // namespace seneschal::test
