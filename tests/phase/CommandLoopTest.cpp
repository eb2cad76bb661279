#include <gtest/gtest.h>

#include <optional>

#include "phase/CommandLoop.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr char kEsc = 27;

// Runs house h's command loop as the driver does: the first key of the script
// answered the greeting, the rest are typed in the loop. Empty when the keys ran
// out, which leaves the screen as it stood at the last wait.
std::optional<TurnEnd> playTurn(Harness& h, int house, std::string_view keys) {
    h.beginTurn(house);
    h.turn.key = static_cast<uint8_t>(keys.empty() ? 0 : keys.front());
    std::optional<TurnEnd> end;
    h.run(keys.empty() ? keys : keys.substr(1), [&](Phase& p) { end = commandLoop(p); });
    return end;
}

// House 2 (green) with a knight at map row 5, column 12 in forest: the view
// origin is (0, 7) and the knight stands at screen row 6, column 6.
GameState knightInForest() {
    GameState g = makeGame(40, 60, 2);
    const int knight = addVassal(g, 2, kKnight, 5, 12);
    (void)knight;
    setLand(g, 5, 12, 2, kForest);
    return g;
}

std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
std::string padded(std::string s, int width) {
    return s + blanks(width - static_cast<int>(s.size()));
}

TEST(CommandLoop, QAnsweringTheGreetingEndsTheTurnWithOnlyTheMapDrawn) {
    Harness h(knightInForest());
    EXPECT_EQ(playTurn(h, 2, "Q"), TurnEnd::quit);
    EXPECT_EQ(h.keyboard.keysRead(), 0U);
    EXPECT_EQ(h.ch(6, 6), kindGlyph[kKnight]);
    EXPECT_EQ(h.attr(6, 6), attribute(kLightGreen, kBlack));
    for (int row = 21; row <= 25; ++row) {
        EXPECT_EQ(h.text(row), blanks(40)) << row;
        EXPECT_EQ(h.attr(row, 1), attribute(kLightGrey, kBlack)) << row;
    }
}

TEST(CommandLoop, StatusLineOfAKnightInForestColumnByColumn) {
    Harness h(knightInForest());
    EXPECT_FALSE(playTurn(h, 2, "5"));
    //                      1  4   8 9     15     22            36
    EXPECT_EQ(h.text(24), padded(" 5  12  forest knight no orders yet", 40));
    const uint8_t bright = attribute(kLightGreen, kBlack);
    for (int col = 1; col <= 38; ++col) EXPECT_EQ(h.attr(24, col), bright) << col;
    EXPECT_EQ(h.attr(24, 39), attribute(kLightGrey, kBlack));
    EXPECT_EQ(h.text(22), padded("Ducats: 500", 40));
    EXPECT_EQ(h.attr(22, 38), bright);
    EXPECT_EQ(h.turn.currentVassal, h.game.vassals.next[2]);

    // With an order to row 7, column 13.
    h.game.vassals.orderRow[h.game.vassals.next[2]] = 7;
    h.game.vassals.orderCol[h.game.vassals.next[2]] = 13;
    EXPECT_FALSE(playTurn(h, 2, "5"));
    EXPECT_EQ(h.text(24, 1, 38), " 5  12  forest knight to 7  13        ");
    EXPECT_EQ(h.text(24, 22, 24), " to");
    EXPECT_EQ(h.text(24, 25, 31), " 7  13 ");
    EXPECT_EQ(h.text(24, 32, 38), blanks(7));
}

TEST(CommandLoop, EscThenAnotherKeyGoesOnFromTheDigits) {
    // ESC 5: the null step, and the status line overwrites the prompt.
    Harness h(knightInForest());
    EXPECT_FALSE(playTurn(h, 2, std::string{kEsc} + "5"));
    EXPECT_EQ(h.text(24, 1, 14), " 5  12  forest");
    EXPECT_EQ(h.turn.cursorRow, 6);
    EXPECT_EQ(h.turn.cursorCol, 6);

    // ESC Q: Q after ESC is no command, so the turn goes on.
    Harness q(knightInForest());
    EXPECT_FALSE(playTurn(q, 2, std::string{kEsc} + "Q"));
    EXPECT_EQ(q.keyboard.keysRead(), 1U);
    EXPECT_EQ(q.text(24, 1, 14), " 5  12  forest");

    // The prompt itself, as it stands while the second key is awaited.
    Harness p(knightInForest());
    EXPECT_FALSE(playTurn(p, 2, std::string{kEsc}));
    EXPECT_EQ(p.text(24), padded("Press <ESC> again to return to DOS", 40));
}

TEST(CommandLoop, EscEscLeavesTheGameIn80Columns) {
    Harness h(knightInForest());
    EXPECT_EQ(playTurn(h, 2, std::string{kEsc, kEsc}), TurnEnd::leave);
    EXPECT_EQ(h.display.columns(), 80);

    Harness d(knightInForest());
    PhaseResult r{};
    // The greeting of house 1, which has no vassal, then house 2's ESC ESC.
    EXPECT_FALSE(d.runPhase(std::string("x") + kEsc + kEsc, &r));
    EXPECT_EQ(r.end, PhaseEnd::left);
    EXPECT_EQ(d.display.columns(), 80);
}

TEST(CommandLoop, LowerCaseLettersAreNoCommands) {
    Harness h(knightInForest());
    EXPECT_FALSE(playTurn(h, 2, "qn"));
    EXPECT_EQ(h.keyboard.keysRead(), 1U);
    EXPECT_EQ(h.text(23), blanks(40));
    EXPECT_EQ(h.text(24, 1, 14), " 5  12  forest");
}

}  // namespace
}  // namespace seneschal::test
