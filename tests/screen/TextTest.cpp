/*
 * Checks the text routines that write to the display through a phase: number format, message rows,
 * clearing, tones and the wrap at the end of a row. A test sets colours and print position, calls
 * a routine, and reads back characters, attributes, position or tones. Colours and print position
 * are shared by these calls, so some tests also check that a routine leaves them as they were.
 */
#include <gtest/gtest.h>

#include "screen/Text.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// The first place holds the sign, a blank or a minus, and a blank follows the digits. From column
// 3 the seven characters of -32768 and its blank fill columns 3 to 9 and leave the print position
// at 10.
TEST(NumberFormat, SignDigitsAndTrailingBlank) {
    struct Case {
        int value;
        const char* shown;
    };
    for (const Case& c : {Case{0, " 0 "}, Case{7, " 7 "}, Case{-1, "-1 "}, Case{-12, "-12 "},
                          Case{32767, " 32767 "}, Case{-32768, "-32768 "}}) {
        Harness h;
        locate(h.phase, 5, 3);
        printNumber(h.phase, c.value);
        const std::string shown = c.shown;
        EXPECT_EQ(h.text(5, 3, 2 + static_cast<int>(shown.size())), shown) << c.value;
        EXPECT_EQ(h.display.printCol(), 3 + static_cast<int>(shown.size()));
    }
}

TEST(WriteMessage, BlanksToColumn38AndLeavesColumns39And40) {
    Harness h;
    h.display.putCell(0, 23, 39, 'x', 0x1F);
    h.display.putCell(0, 23, 40, 'y', 0x1F);
    // Column 30 lies past the 20 characters of the message but before column 39, so this cell must
    // be blanked while the two above survive.
    h.display.putCell(0, 23, 30, 'z', 0x1F);
    setColours(h.phase, kBlack, kGreen);
    writeMessage(h.phase, 23, {"12345678901234567890"});
    EXPECT_EQ(h.text(23, 1, 20), "12345678901234567890");
    EXPECT_EQ(h.text(23, 21, 38), std::string(18, ' '));
    for (int c = 1; c <= 38; ++c) EXPECT_EQ(h.attr(23, c), attribute(kBlack, kGreen)) << c;
    EXPECT_EQ(h.text(23, 39, 40), "xy");
    EXPECT_EQ(h.attr(23, 39), 0x1F);
}

// The numbers keep their sign place and trailing blank, which gives 3 + 4 + 8 = 15 characters; the
// 16th is a blank from the rest of the row.
TEST(WriteMessage, JoinsTextsAndNumbers) {
    Harness h;
    writeMessage(h.phase, 23, {3, 12, "is empty"});
    EXPECT_EQ(h.text(23, 1, 16), " 3  12 is empty ");
}

TEST(ClearRowsFrom, BlanksInLightGreyAndKeepsTheColoursInForce) {
    Harness h;
    setColours(h.phase, kYellow, kBlue);
    locate(h.phase, 22, 1);
    print(h.phase, "ducats");
    locate(h.phase, 23, 1);
    print(h.phase, "message");
    locate(h.phase, 24, 5);
    print(h.phase, "status");
    clearRowsFrom(h.phase, 23);
    EXPECT_EQ(h.text(22, 1, 6), "ducats");
    for (int r = 23; r <= 24; ++r) {
        for (int c = 1; c <= 40; ++c) {
            EXPECT_EQ(h.ch(r, c), ' ');
            EXPECT_EQ(h.attr(r, c), attribute(kLightGrey, kBlack));
        }
    }
    // Clearing doesn't move the print position: six characters printed from column 5 left it at
    // column 11.
    EXPECT_EQ(h.display.printRow(), 24);
    EXPECT_EQ(h.display.printCol(), 11);
    print(h.phase, "x");
    EXPECT_EQ(h.attr(24, 11), attribute(kYellow, kBlue));
}

TEST(ClearScreen, UsesTheColoursInForceAndHomesThePrintPosition) {
    Harness h;
    setColours(h.phase, kBlack, kRed);
    locate(h.phase, 10, 10);
    clearScreen(h.phase);
    EXPECT_EQ(h.attr(1, 1), attribute(kBlack, kRed));
    EXPECT_EQ(h.attr(25, 40), attribute(kBlack, kRed));
    EXPECT_EQ(h.display.printRow(), 1);
    EXPECT_EQ(h.display.printCol(), 1);
}

// The tones are compared in the order of the calls: the first four, at 32000, belong to the two
// pauses, the last two to the buzz.
TEST(Tones, PausesAreInaudibleTonesAndTheBuzzIsTwoTones) {
    Harness h;
    pause(h.phase);
    shortPause(h.phase);
    errorBuzz(h.phase);
    const std::vector<std::pair<int, double>> expected{{32000, 18}, {32000, 1}, {32000, 10},
                                                       {32000, 1},  {600, 2},   {200, 1}};
    EXPECT_EQ(h.tones(), expected);
}

// The second character fills the last cell of the screen. A scroll would have moved both up to row
// 24, so finding them on row 25 rules it out.
TEST(TextOutput, WrapsAfterColumn40WithoutScrollingTheLastCell) {
    Harness h;
    locate(h.phase, 25, 39);
    print(h.phase, "ab");
    EXPECT_EQ(h.text(25, 39, 40), "ab");
    EXPECT_EQ(h.text(1, 1, 1), " ");
    locate(h.phase, 3, 40);
    print(h.phase, "^");
    EXPECT_EQ(h.display.printRow(), 4);
    EXPECT_EQ(h.display.printCol(), 1);
}

}  // namespace
}  // namespace seneschal::test
