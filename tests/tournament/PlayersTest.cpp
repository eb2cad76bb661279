// The reference players play by the keys and by their house's sight: every
// order one gives is one key 0 could give, and a tempting target out of the
// house's sight changes nothing it does.
#include <gtest/gtest.h>

#include <memory>

#include "state/NewWorld.h"
#include "state/RuleTables.h"
#include "state/YearFields.h"
#include "support/Harness.h"
#include "tournament/Desk.h"
#include "tournament/HouseView.h"
#include "tournament/Players.h"
#include "year/Soundness.h"
#include "year/YearRun.h"

namespace seneschal::tournament {
namespace {

using test::addVassal;
using test::setLand;

// What key 0 could have left on vassal v: a hold on its cell, a direction
// 1..9 with a distance 1..9, or a wizard's own move (no direction).
std::string keyFault(const GameState& g, int v) {
    const VassalTable& t = g.vassals;
    if (t.orderRow[v] < 0) return {};
    const int d = t.orderDir[v];
    if (t.kind[v] == kWizard) return d == 0 ? "" : "a wizard's move with a direction";
    if (d < 1 || d > 9) return "direction " + std::to_string(d);
    for (int distance = d == 5 ? 0 : 1; distance <= (d == 5 ? 0 : 9); ++distance) {
        const MapCell want =
            wrapCell(g, t.row[v] + dirRowStep[d] * distance, t.col[v] + dirColStep[d] * distance);
        if (want.row == t.orderRow[v] && want.col == t.orderCol[v]) return {};
    }
    return "a target no distance of direction " + std::to_string(d) + " reaches";
}

TEST(TournamentPlayers, ReferencePlayersGiveOnlyOrdersKeysCouldGive) {
    for (const PlayerKind kind : {PlayerKind::passive, PlayerKind::outward, PlayerKind::greedy}) {
        auto machine = std::make_unique<YearMachine>();
        GameState& g = *machine->game;
        makeNewWorld({7, 3, 20, 30, 4, 3}, g);
        YearRecord record{true, PhaseDue::year, 1, 0, {}};
        auto memory = std::make_unique<PlayerMemory>();
        Random random;
        random.seed(3);
        for (int year = 1; year <= 25; ++year) {
            for (int h = 1; h <= 3; ++h) {
                if (g.standing[h] < 1 || g.vassals.next[h] == 0) continue;
                const int before = g.ducats[h];
                giveOrders(kind, g, h, *memory, random);
                if (kind == PlayerKind::passive) {
                    EXPECT_EQ(g.ducats[h], before);
                }
                for (int v = g.vassals.next[h], n = 0; v > 0 && n < kRecords;
                     v = g.vassals.next[v], ++n) {
                    EXPECT_EQ(keyFault(g, v), "")
                        << playerName(kind) << ", year " << year << ", house " << h;
                    if (kind == PlayerKind::passive) {
                        EXPECT_LT(g.vassals.orderRow[v], 0);
                    }
                }
            }
            ASSERT_EQ(unsoundness(g), "") << playerName(kind) << ", year " << year;
            if (runYear(*machine, record, static_cast<uint32_t>(year)) != Outcome::goesOn) break;
        }
    }
}

// A greedy house of a knight alone on a small world that it holds whole, and
// a lone enemy yeoman it could take, within or beyond the knight's sight.
GameState temptingWorld(MapCell yeoman) {
    GameState g = test::makeGame(16, 16, 2);
    g.difficulty = 4;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) setLand(g, r, c, 1, kClear);
    }
    addVassal(g, 1, kKnight, 4, 4);
    g.ducats[1] = 0;                 // nothing to recruit or build with: the knight's order alone
    addVassal(g, 2, kDuke, 12, 12);  // far off, in no sight of the knight
    if (yeoman.row >= 0) addVassal(g, 2, kYeoman, yeoman.row, yeoman.col);
    return g;
}

std::vector<OwnVassal> greedyOrders(GameState g, std::array<int16_t, 3>& order) {
    Random random;
    random.seed(1);
    Desk desk(g, 1, random);
    auto memory = std::make_unique<GreedyMemory>();
    playGreedy(desk, *memory);
    const int v = g.vassals.next[1];
    order = {g.vassals.orderRow[v], g.vassals.orderCol[v], g.vassals.orderDir[v]};
    return desk.vassals();
}

TEST(TournamentPlayers, GreedyIgnoresWhatItsHouseDoesNotSee) {
    std::array<int16_t, 3> alone{};
    std::array<int16_t, 3> hidden{};
    std::array<int16_t, 3> shown{};
    (void)greedyOrders(temptingWorld({-1, -1}), alone);
    // Seven columns east, beyond a knight's sight of 4: as if it were not there.
    (void)greedyOrders(temptingWorld({4, 11}), hidden);
    EXPECT_EQ(hidden, alone);
    // Beside it, in sight close up: the knight goes for it.
    (void)greedyOrders(temptingWorld({4, 5}), shown);
    EXPECT_EQ(shown, (std::array<int16_t, 3>{4, 5, 6}));
    EXPECT_NE(shown, alone);
}

TEST(TournamentPlayers, TheViewShowsWhatTheMapViewDraws) {
    GameState g = test::makeGame(20, 20, 2);
    addVassal(g, 1, kYeoman, 5, 5);  // sees 2 around, close up 1 around
    addVassal(g, 2, kKnight, 5, 6);  // beside it: seen close up, its kind known
    addVassal(g, 2, kArcher, 7, 7);  // two away: its house known, not its kind
    setLand(g, 3, 5, 2, kForest);
    addVassal(g, 2, kYeoman, 3, 5);  // in forest two away: hidden
    addVassal(g, 2, kDuke, 5, 9);    // out of sight
    const HouseView view(g, 1);
    struct Case {
        MapCell cell;
        int level, owner, vassalHouse, vassalKind;
    };
    const Case cases[] = {
        {{5, 5}, kSeenClose, 1, 1, kYeoman},
        {{5, 6}, kSeenClose, 2, 2, kKnight},
        {{7, 7}, kSeen, 2, 2, 0},
        {{3, 5}, kSeen, 2, 0, 0},
        {{5, 9}, kUnseen, -1, 0, 0},
        {{5, 7}, kSeen, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SeenCell& s = view.at(c.cell);
        EXPECT_EQ(s.level, c.level) << c.cell.row << "," << c.cell.col;
        EXPECT_EQ(s.owner, c.owner) << c.cell.row << "," << c.cell.col;
        EXPECT_EQ(s.vassalHouse, c.vassalHouse) << c.cell.row << "," << c.cell.col;
        EXPECT_EQ(s.vassalKind, c.vassalKind) << c.cell.row << "," << c.cell.col;
    }
}

TEST(TournamentPlayers, TheDeskRefusesWhatTheKeysRefuse) {
    GameState g = test::makeGame(20, 20, 2);
    g.difficulty = 2;
    addVassal(g, 1, kDuke, 5, 5);
    for (const MapCell c : {MapCell{5, 6}, MapCell{4, 5}, MapCell{4, 6}})
        setLand(g, c.row, c.col, 1, kClear);
    setLand(g, 6, 6, 1, kMarsh);
    setLand(g, 4, 4, 2, kClear);
    Random random;
    Desk desk(g, 1, random);
    EXPECT_FALSE(desk.recruit({5, 7}, kYeoman));  // nobody's land
    EXPECT_FALSE(desk.recruit({6, 6}, kYeoman));  // marsh
    EXPECT_FALSE(desk.recruit({4, 4}, kYeoman));  // another house's land
    EXPECT_FALSE(desk.recruit({5, 6}, kWizard));  // not offered below difficulty 4
    EXPECT_TRUE(desk.recruit({5, 6}, kKnight));
    EXPECT_FALSE(desk.recruit({5, 6}, kYeoman));  // taken now
    EXPECT_TRUE(desk.recruit({4, 5}, kKnight));
    EXPECT_EQ(desk.nobleCommandsLeft(), 0);
    EXPECT_FALSE(desk.recruit({4, 6}, kKnight));  // only two noble commands a year
    EXPECT_EQ(g.ducats[1], 400);

    EXPECT_FALSE(desk.order({5, 6}, 6, 10));  // a distance no key gives
    EXPECT_FALSE(desk.order({4, 4}, 6, 1));   // not the house's vassal
    EXPECT_FALSE(desk.order({5, 7}, 6, 1));   // nobody there
    EXPECT_FALSE(desk.order({5, 6}, 0, 1));
    EXPECT_TRUE(desk.order({5, 6}, 6, 9));
    const VassalTable& t = g.vassals;
    int found = 0;
    for (int v = t.next[1]; v > 0; v = t.next[v]) {
        if (t.row[v] == 5 && t.col[v] == 6) found = v;
    }
    ASSERT_GT(found, 0);
    EXPECT_EQ(t.orderRow[found], 5);
    EXPECT_EQ(t.orderCol[found], 15);
    EXPECT_EQ(t.orderDir[found], 6);
    EXPECT_TRUE(desk.order({5, 6}, 5, 0));  // a hold: its own cell
    EXPECT_EQ(t.orderCol[found], 6);

    EXPECT_FALSE(desk.elevate({5, 6}));       // two noble commands given already
    EXPECT_FALSE(desk.convertSiege({5, 6}));  // a knight: key S takes yeomen and siege engines
    const int yeoman = addVassal(g, 1, kYeoman, 4, 6);
    EXPECT_TRUE(desk.convertSiege({4, 6}));
    EXPECT_EQ(t.kind[yeoman], kSiege);
    EXPECT_EQ(g.ducats[1], 360);
}

}  // namespace
}  // namespace seneschal::tournament
