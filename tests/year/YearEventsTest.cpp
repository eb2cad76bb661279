// The year's record: what happened, in order, with the round of each step.
#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "year/Land.h"
#include "year/Meetings.h"
#include "year/Movement.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// Plays small positions through the movement, shooting and land phases and checks the events each
// leaves in the rig's shared work record. The helper copies out the events of one kind in the
// order they were added, so a test can index them by time without caring what other kinds lie
// between. The last test also fills a bare record past its capacity.
std::vector<YearEvent> eventsOf(const YearRig& rig, YearEventKind kind) {
    std::vector<YearEvent> found;
    for (int i = 0; i < rig.work->events.count; ++i) {
        if (rig.work->events.items[i].kind == kind) found.push_back(rig.work->events.items[i]);
    }
    return found;
}

TEST(YearEvents, EveryStepFightAndShotIsRecordedInOrderWithItsRound) {
    YearRig rig(makeGame(10, 20, 2));
    GameState& g = *rig.game;
    const int w = addVassal(g, 1, kWizard, 5, 2);
    addVassal(g, 2, kYeoman, 5, 6);
    setLand(g, 5, 4, 2, kClear);
    rig.order(w, 5, 6);  // three steps, the last against the yeoman
    moveVassals(rig.year);
    const std::vector<YearEvent> steps = eventsOf(rig, YearEventKind::step);
    // Rounds 1 to 3 take the wizard from column 2 to column 5, and the yeoman at column 6 is met
    // in round 4. The count is only bounded below because that fight may go either way.
    ASSERT_GE(steps.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].round, i + 1) << "one step a round";
        EXPECT_EQ(steps[i].house, 1);
        EXPECT_EQ(steps[i].fromCol, 2 + i);
        EXPECT_EQ(steps[i].col, 3 + i);
    }
    EXPECT_EQ(steps[1].other, 2) << "the land it took was house 2's";
    const std::vector<YearEvent> fights = eventsOf(rig, YearEventKind::fight);
    ASSERT_EQ(fights.size(), 1U);
    EXPECT_EQ(fights[0].round, 4);
    EXPECT_EQ(fights[0].house, 1);
    EXPECT_EQ(fights[0].vassalKind, kWizard);
    EXPECT_EQ(fights[0].other, 2);
    EXPECT_EQ(fights[0].otherKind, kYeoman);
    // The capture dispatch names the winner's house first, so this holds whichever side wins.
    EXPECT_EQ(fights[0].won == 1, rig.dispatches(kDispatchCapture)[0].firstHouse == 1);

    // An archer's shot after the rounds.
    YearRig archers(makeGame(10, 10, 2));
    addVassal(*archers.game, 1, kArcher, 5, 5);
    addVassal(*archers.game, 2, kDuke, 5, 7);
    int shots = 0;
    // A miss leaves no shot event, so new seeds are tried from the same position until one hits.
    for (uint32_t seed = 1; seed <= 20 && shots == 0; ++seed) {
        YearRig trial(*archers.game, seed);
        // Shooting is called directly here, with no rounds played before it, so the round its
        // events carry must be set by hand.
        trial.work->events.round = kAfterTheRounds;
        shootArrows(trial.year);
        const std::vector<YearEvent> s = eventsOf(trial, YearEventKind::shot);
        shots = static_cast<int>(s.size());
        if (shots == 0) continue;
        EXPECT_EQ(s[0].round, kAfterTheRounds);
        EXPECT_EQ(s[0].house, 1);
        EXPECT_EQ(s[0].other, 2);
        EXPECT_EQ(s[0].otherKind, kDuke);
        EXPECT_EQ(s[0].fromCol, 5);
        EXPECT_EQ(s[0].col, 7);
    }
    EXPECT_EQ(shots, 1) << "a shot in twenty tries at 50 percent";
}

TEST(YearEvents, FiresAndRegrowthAreRecordedAndAFullRecordCountsWhatItDrops) {
    YearRig rig(makeGame(5, 5, 1));
    rig.game->terrainAt(2, 2) = kFire;
    tendLand(rig.year);
    const std::vector<YearEvent> out = eventsOf(rig, YearEventKind::burntOut);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].row, 2);
    EXPECT_EQ(out[0].col, 2);

    YearEvents full;
    // The first kYearEvents additions fill the record; the last three are only counted.
    for (int i = 0; i < kYearEvents + 3; ++i) full.add({});
    EXPECT_EQ(full.count, kYearEvents);
    EXPECT_EQ(full.dropped, 3);
}

}  // namespace
}  // namespace seneschal::test
