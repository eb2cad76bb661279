/*
 * Checks that the year's fields come back from an encoded state as they were set, and which
 * defaults a reader gets when fields are missing, misshapen or out of range. Most states start as
 * text and go through parsing, encoding and decoding before a test reads them, so the checks cover
 * the stored form and not just memory. The fields live in the layout beside the game, which is why
 * the two travel together here.
 */
#include <gtest/gtest.h>

#include <memory>

#include "state/StateFile.h"
#include "state/StateText.h"
#include "state/YearFields.h"

namespace seneschal::test {
namespace {

struct Loaded {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    StateFileLayout layout;
};

// A failed parse or decode is recorded without stopping, so the caller still gets a Loaded back
// and its own checks run too.
Loaded load(std::string_view text) {
    Loaded s;
    std::string error;
    EXPECT_TRUE(parseStateText(text, *s.game, s.layout, error)) << error;
    // Through the file, as the programs see it.
    const std::vector<uint8_t> bytes = encodeState(*s.game, s.layout);
    Loaded back;
    EXPECT_TRUE(decodeState(bytes, *back.game, back.layout, error)) << error;
    return back;
}

TEST(YearFields, AStateWithoutThemHasDefaultsAndGoesOutAsItCame) {
    Loaded s = load("houseCount 1\nmapRows 2\nmapCols 2\nraw weather 1 4\n");
    const YearRecord year = readYearRecord(s.layout);
    EXPECT_FALSE(year.present);
    EXPECT_EQ(year.phaseDue, PhaseDue::orders);
    EXPECT_EQ(year.gameYear, 1);
    EXPECT_EQ(yearLabel(year), "");

    // Marking a phase must not add the field to a state that came without it: the bytes before and
    // after are compared whole.
    const std::vector<uint8_t> before = encodeState(*s.game, s.layout);
    markPhaseDue(s.layout, PhaseDue::year);
    EXPECT_EQ(encodeState(*s.game, s.layout), before);
}

TEST(YearFields, AreWrittenAfterTheOrdersPhaseFieldsAndReadBack) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(parseStateText("houseCount 2\nmapRows 2\nmapCols 2\n", *game, layout, error))
        << error;
    layout.fields.clear();  // as a state made from scratch
    YearRecord written{true, PhaseDue::year, 7, 60};
    written.houseLevel[2] = kStrongestLevel;
    // The pact tables are flat, kHouseSlots cells to a row: this is row 2, column 1. The answer
    // set below sits at the mirrored cell, row 1, column 2, so swapped indices would show.
    written.pactOffer[kHouseSlots * 2 + 1] = 1;
    writeYearRecord(layout, written);
    ASSERT_GE(layout.fields.size(), 6U);
    EXPECT_EQ(layout.fields.front().name, "terrain");
    EXPECT_EQ(layout.fields.back().name, kPactAnswerField);
    std::array<int16_t, kAllianceCells> answers{};
    answers[kHouseSlots * 1 + 2] = 1;
    writePactAnswers(layout, answers);

    Loaded back;
    ASSERT_TRUE(decodeState(encodeState(*game, layout), *back.game, back.layout, error)) << error;
    const YearRecord year = readYearRecord(back.layout);
    EXPECT_TRUE(year.present);
    EXPECT_EQ(year.phaseDue, PhaseDue::year);
    EXPECT_EQ(year.gameYear, 7);
    EXPECT_EQ(year.yearLimit, 60);
    EXPECT_EQ(levelOf(year, 2), kStrongestLevel);
    EXPECT_EQ(levelOf(year, 1), kUsualLevel) << "an unset level";
    EXPECT_EQ(year.pactOffer[kHouseSlots * 2 + 1], 1);
    EXPECT_EQ(year.pactAnswer[kHouseSlots * 1 + 2], 1);
    EXPECT_EQ(yearLabel(year), "Year 7 of 60");

    markPhaseDue(back.layout, PhaseDue::orders);
    EXPECT_EQ(readYearRecord(back.layout).phaseDue, PhaseDue::orders);
}

TEST(YearFields, ValuesOfAnotherShapeOrOutOfRangeTakeTheirDefaults) {
    // The level values after the leading 1 count from slot 0: house 1 has 9 and house 2 has -1,
    // both out of range, house 3 has 4 and house 4 has 1, the two ends of the range.
    const YearRecord year = readYearRecord(
        load("houseCount 1\nmapRows 2\nmapCols 2\nraw phaseDue 1 9\nraw gameYear 1 0\n"
             "raw yearLimit 1 -5\nraw houseLevel 1 0 9 -1 4 1 0 0\n")
            .layout);
    EXPECT_TRUE(year.present);
    EXPECT_EQ(levelOf(year, 1), kUsualLevel) << "a level out of range";
    EXPECT_EQ(levelOf(year, 2), kUsualLevel);
    EXPECT_EQ(levelOf(year, 3), kStrongestLevel);
    EXPECT_EQ(levelOf(year, 4), kWeakestLevel);
    EXPECT_EQ(year.phaseDue, PhaseDue::orders);
    EXPECT_EQ(year.gameYear, 1);
    EXPECT_EQ(year.yearLimit, 0);
    // Two values where one belongs make the whole record absent, while the single out-of-range 9
    // above still counted as present.
    EXPECT_FALSE(
        readYearRecord(load("houseCount 1\nmapRows 2\nmapCols 2\nraw phaseDue 1 2 2\n").layout)
            .present);
    EXPECT_EQ(yearLabel(readYearRecord(
                  load("houseCount 1\nmapRows 2\nmapCols 2\nraw phaseDue 1 1\n").layout)),
              "Year 1");
}

}  // namespace
}  // namespace seneschal::test
