/*
 * Checks the heading built from a house's name and a year text, and which key bytes count as
 * lower-case commands.
 */
#include <gtest/gtest.h>

#include "app/FrameHints.h"

namespace seneschal {
namespace {

TEST(FrameHints, TheHeadingNamesTheHouseAndTheYear) {
    GameState game;
    game.houseName[1].assign("Arden");
    // The byte 0x82 comes out as a single question mark in the heading below.
    game.houseName[2].assign("B\x82lmont");  // code page 437 beyond ASCII
    EXPECT_EQ(turnHeading(game, 1, ""), "Arden's turn");
    EXPECT_EQ(turnHeading(game, 1, "Year 3 of 60"), "Arden's turn  -  Year 3 of 60");
    EXPECT_EQ(turnHeading(game, 2, "Year 1"), "B?lmont's turn  -  Year 1");
    EXPECT_EQ(turnHeading(game, 0, "Year 1"), "") << "before the first turn";
}

TEST(FrameHints, OnlyLowerCaseCommandLettersAskAfterCapsLock) {
    for (const char c : std::string_view("qhecvasftpwundor")) {
        EXPECT_TRUE(lowerCaseCommand(static_cast<uint8_t>(c))) << c;
    }
    // Refused are capitals, other lower-case letters, a digit, a space and ESC.
    for (const char c : std::string_view("QHEbgijkmxyz0 \x1b")) {
        EXPECT_FALSE(lowerCaseCommand(static_cast<uint8_t>(c))) << c;
    }
}

}  // namespace
}  // namespace seneschal
