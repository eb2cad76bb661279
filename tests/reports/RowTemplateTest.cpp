/*
 * Prints row templates through printRowTemplate and compares the characters, the colours and the
 * final print position with what is expected. A template mixes literal characters with fields that
 * take the values in order: a run of # for a number, a pair of backslashes for text, and ! for a
 * single character. The position set by locate decides where the row starts, and column 40 is
 * where it ends at the latest.
 */
#include <gtest/gtest.h>

#include "reports/RowTemplate.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr std::string_view kNoblesRow = " \\      \\ ##### #### #### #### # ## ##";

struct Case {
    const char* name;
    std::string_view tmpl;
    // Only refers to its elements. They live as long as the cases array that is brace-initialised
    // with them, but a Case copied out of that array would not keep them alive.
    std::initializer_list<MessagePart> values;
    std::string shown;  // from the start column on
};

TEST(RowTemplate, FillsTheFieldsInOrder) {
    // Both backslashes count towards the width of a text field, so two with six blanks between
    // them make 8 columns and two side by side make 2. One without a partner is printed as it is.
    const Case cases[] = {
        {"text padded", "[\\      \\]", {"Alpha"}, "[Alpha   ]"},
        {"text cut to the field", "[\\      \\]", {"Foxtrotters"}, "[Foxtrott]"},
        {"short text field", "\\\\|", {"xyz"}, "xy|"},
        {"first character", "<!>", {"Zed"}, "<Z>"},
        {"a character value", "<!>", {MessagePart::character(219)}, "<\xDB>"},
        {"empty text in !", "<!>", {""}, "< >"},
        {"number right-aligned", "[#####]", {42}, "[   42]"},
        {"zero", "[####]", {0}, "[   0]"},
        {"minus sign takes a place", "[####]", {-50}, "[ -50]"},
        {"exactly the width", "[##]", {99}, "[99]"},
        {"negative too wide", "[##]", {-10}, "[%-10]"},
        {"too wide moves the rest right", "[####] ## !", {12345, 7, "x"}, "[%12345]  7 x"},
        {"literals copied", "a#b", {5}, "a5b"},
        {"missing values leave fields blank", "## \\ \\|!|", {1}, " 1    | |"},
        {"extra values ignored", "##", {3, 4}, " 3"},
        {"a lone backslash is a character", "a\\b#", {6}, "a\\b6"},
        {"number in a text field", "\\   \\", {-7}, "-7   "},
        {"a nobles' row",
         kNoblesRow,
         {"Alpha", 1234, 350, 12, -50, 1, 2, 3},
         " Alpha     1234  350   12  -50 1  2  3"},
        {"a strength count", "  ##  ", {100}, "  %100  "},
    };
    for (const Case& c : cases) {
        Harness h;
        setColours(h.phase, kYellow, kBlue);
        locate(h.phase, 5, 1);
        printRowTemplate(h.phase, c.tmpl, c.values);
        // The byte length of shown is also its width in columns. It has to stay below 40, so that
        // the print position can rest at last + 1 in the same row; the longest case takes 38.
        const int last = static_cast<int>(c.shown.size());
        EXPECT_EQ(h.text(5, 1, last), c.shown) << c.name;
        EXPECT_EQ(h.text(5, last + 1, 40), std::string(40 - last, ' ')) << c.name;
        for (int col = 1; col <= last; ++col) {
            EXPECT_EQ(h.attr(5, col), attribute(kYellow, kBlue)) << c.name << " column " << col;
        }
        EXPECT_EQ(h.display.printCol(), last + 1) << c.name;
    }
}

TEST(RowTemplate, StartsAtThePrintPosition) {
    Harness h;
    locate(h.phase, 7, 2);
    printRowTemplate(h.phase, kNoblesRow, {"Bravo", 0, 0, 0, 12345, 0, 0, 0});
    // Ducats in columns 28..33 with the percent sign; the urban counts two
    // columns further right, so that the villages' digit would fall on column 41.
    EXPECT_EQ(h.text(7, 1, 40), "  Bravo        0    0    0 %12345 0  0  ");
    EXPECT_EQ(h.text(8, 1, 40), std::string(40, ' '));
}

TEST(RowTemplate, NothingPassesColumn40) {
    Harness h;
    h.display.putCell(0, 9, 1, 'k', 0x07);
    locate(h.phase, 8, 35);
    printRowTemplate(h.phase, "abc####", {12345});
    // abc fills columns 35 to 37, which leaves three columns for the six characters of %12345. The
    // rest is dropped and row 9 keeps its mark.
    EXPECT_EQ(h.text(8, 35, 40), "abc%12");
    EXPECT_EQ(h.text(9, 1, 3), "k  ");
}

}  // namespace
}  // namespace seneschal::test
