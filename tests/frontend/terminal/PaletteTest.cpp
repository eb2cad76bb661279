#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "frontend/terminal/Palette.h"
#include "platform/TextDisplay.h"

namespace seneschal::test {
namespace {

TEST(ColourTier, ChosenByWhatTheTerminalCanShow) {
    struct Case {
        bool hasColours;
        int colours;
        ColourTier tier;
    };
    const Case cases[] = {
        {false, 0, ColourTier::none},        {false, 256, ColourTier::none},
        {true, 1 << 24, ColourTier::direct}, {true, 256, ColourTier::cube256},
        {true, 88, ColourTier::sixteen},     {true, 16, ColourTier::sixteen},
        {true, 8, ColourTier::eight},        {true, 2, ColourTier::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseColourTier(c.hasColours, c.colours), c.tier) << c.colours << " colours";
    }
}

TEST(ColourTier, ExactPaletteWhereTheTerminalTakesAnyColour) {
    // Brown is brown, not dark yellow.
    EXPECT_EQ(tierColour(kBrown, ColourTier::direct), 0xAA5500);
    EXPECT_EQ(tierColour(kLightBlue, ColourTier::direct), 0x5555FF);
    // The 256-colour cube: the nearest of its fixed entries, never the first
    // sixteen, which are the terminal's theme.
    struct Case {
        int colour;
        int cube;
    };
    const Case cases[] = {
        {kBlack, 16},     {kBlue, 19},          {kGreen, 34},      {kCyan, 37},
        {kRed, 124},      {kMagenta, 127},      {kBrown, 130},     {kLightGrey, 248},
        {kDarkGrey, 240}, {kLightBlue, 63},     {kLightGreen, 83}, {kLightCyan, 87},
        {kLightRed, 203}, {kLightMagenta, 207}, {kYellow, 227},    {kBrightWhite, 231}};
    for (const Case& c : cases)
        EXPECT_EQ(tierColour(c.colour, ColourTier::cube256), c.cube) << c.colour;
}

TEST(ColourTier, TerminalColoursAreNumberedRedGreenYellowBlue) {
    // Display blue (1) is the terminal's colour 4, display red (4) its 1.
    EXPECT_EQ(tierColour(kBlue, ColourTier::sixteen), 4);
    EXPECT_EQ(tierColour(kRed, ColourTier::sixteen), 1);
    EXPECT_EQ(tierColour(kBrown, ColourTier::sixteen), 3);
    EXPECT_EQ(tierColour(kLightCyan, ColourTier::sixteen), 14);
    const TerminalColours c = terminalColours(attribute(kYellow, kBlue), ColourTier::sixteen);
    EXPECT_EQ(c.foreground, 11);
    EXPECT_EQ(c.background, 4);
    EXPECT_FALSE(c.bold);
}

TEST(ColourTier, EightColoursKeepEveryHouseRecognisable) {
    // A house's bright colour on black (its status lines and vassals) and its
    // dark colour as a background (its land) must each be told apart from the
    // other houses', with nothing made to blink.
    std::set<std::pair<int, bool>> brightLooks;
    std::set<int> landLooks;
    for (int h = 1; h <= 6; ++h) {
        const TerminalColours text = terminalColours(attribute(h + 8, kBlack), ColourTier::eight);
        EXPECT_TRUE(text.bold) << h;
        // Readable where bold does not brighten: never blue on black.
        EXPECT_FALSE(text.foreground == tierColour(kBlue, ColourTier::eight) &&
                     text.background == tierColour(kBlack, ColourTier::eight))
            << h;
        brightLooks.insert({text.foreground, text.bold});
        landLooks.insert(terminalColours(attribute(kDarkGrey, h), ColourTier::eight).background);
    }
    EXPECT_EQ(brightLooks.size(), 6U);
    EXPECT_EQ(landLooks.size(), 6U);
    // Light green on the green land of house 2 would vanish where bold does
    // not brighten: white instead.
    const TerminalColours onOwnColour =
        terminalColours(attribute(kLightGreen, kGreen), ColourTier::eight);
    EXPECT_NE(onOwnColour.foreground, onOwnColour.background);
    EXPECT_FALSE(onOwnColour.blank);
    // A bright background (bit 3 of the background, from a help image) is
    // shown as the plain one, not by blinking.
    const TerminalColours brightBackground = terminalColours(0xE1, ColourTier::eight);
    EXPECT_EQ(brightBackground.background, tierColour(kYellow & 7, ColourTier::eight));
}

TEST(ColourTier, WithoutColourTheGameStaysPlayable) {
    struct Case {
        uint8_t attr;
        TerminalColours look;
        const char* what;
    };
    TerminalColours plain;
    TerminalColours bar;
    bar.reverse = true;
    TerminalColours bold;
    bold.bold = true;
    TerminalColours other;  // another house's vassal: dark grey on its colour
    other.reverse = true;
    other.dim = true;
    TerminalColours unseen;
    unseen.blank = true;
    const Case cases[] = {
        {attribute(kLightGrey, kBlack), plain, "plain text"},
        {attribute(kBlack, kGreen), bar, "a message on the house's bar, the cursor"},
        {attribute(kLightGreen, kBlack), bold, "the status line, an own vassal"},
        {attribute(kDarkGrey, kRed), other, "another house's vassal"},
        {attribute(kBlack, kBlack), unseen, "an unseen cell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminalColours(c.attr, ColourTier::none), c.look) << c.what;
}

TEST(ColourTier, ACellThatCannotBeSeenIsDrawnBlankWithoutAPairOfItsOwn) {
    for (ColourTier tier : {ColourTier::eight, ColourTier::sixteen, ColourTier::cube256}) {
        const TerminalColours c = terminalColours(attribute(kGreen, kGreen), tier);
        EXPECT_TRUE(c.blank);
        EXPECT_EQ(c.background, tierColour(kGreen, tier));
        EXPECT_NE(c.foreground, c.background);
    }
}

TEST(ColourTier, ThePlayersEnvironmentHasTheLastWord) {
    struct Case {
        ColourTier terminal;
        const char* noColor;
        const char* colorTerm;
        ColourTier chosen;
    };
    const Case cases[] = {
        {ColourTier::cube256, nullptr, nullptr, ColourTier::cube256},
        {ColourTier::cube256, nullptr, "truecolor", ColourTier::direct},
        {ColourTier::sixteen, nullptr, "24bit", ColourTier::direct},
        {ColourTier::eight, "", "truecolor", ColourTier::direct},  // an empty NO_COLOR is unset
        {ColourTier::cube256, nullptr, "yes", ColourTier::cube256},
        {ColourTier::none, nullptr, "truecolor", ColourTier::none},  // no colours to take
        {ColourTier::direct, "1", nullptr, ColourTier::none},
        {ColourTier::cube256, "1", "truecolor", ColourTier::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tierForEnvironment(c.terminal, c.noColor, c.colorTerm), c.chosen)
            << static_cast<int>(c.terminal) << " " << (c.noColor ? c.noColor : "-") << " "
            << (c.colorTerm ? c.colorTerm : "-");
    }
}

}  // namespace
}  // namespace seneschal::test
