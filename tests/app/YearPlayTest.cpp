/*
 * Checks the sentence that sums up a year: a News is filled with one capture, a chosen number of
 * holdings and one upkeep, and the text must give the right counts and say "1 holding" but "0
 * holdings" and "2 holdings".
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/YearPlay.h"

namespace seneschal::test {
namespace {

TEST(YearSummary, CountsEachKindOfNewsInWordsThatAgreeWithTheCount) {
    struct Case {
        int holdings;
        const char* said;
    };
    for (const Case& c : {Case{0, "Year 7 is played out: 1 captured, 0 shot, 0 holdings taken."},
                          Case{1, "Year 7 is played out: 1 captured, 0 shot, 1 holding taken."},
                          Case{2, "Year 7 is played out: 1 captured, 0 shot, 2 holdings taken."}}) {
        auto news = std::make_unique<News>();
        news->add({kDispatchCapture, 1, 3, 2, 4, 5, 6});
        for (int i = 0; i < c.holdings; ++i) news->add({kDispatchHolding, 1, 3, 2, 9, 5, 6});
        // Upkeep is news too, but it must not show in any of the three counts.
        news->add({kDispatchUpkeep, 1, 10, 1, 2, 0, 0});
        EXPECT_EQ(yearSummary(7, *news), c.said);
    }
}

}  // namespace
}  // namespace seneschal::test
