#include <gtest/gtest.h>

#include <optional>
#include <vector>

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

TEST(CommandLoop, StartsWithTheNobleCommandsAndTheOverlayReset) {
    Harness h(knightInForest());
    h.beginTurn(2);
    h.turn.nobleCommands = 2;
    h.turn.showInitials = true;
    h.turn.key = 'Q';
    EXPECT_EQ(commandLoop(h.phase), TurnEnd::quit);
    EXPECT_EQ(h.turn.nobleCommands, 0);
    EXPECT_FALSE(h.turn.showInitials);
}

TEST(CommandLoop, AGreetingDigitMovesTheCursorBeforeTheFirstStatusLine) {
    Harness h(knightInForest());
    // House 1 has no vassal: its greeting key is dropped.
    EXPECT_TRUE(h.runPhase("x6"));
    EXPECT_EQ(h.log.waits(), 3);
    EXPECT_EQ(h.turn.cursorCol, 7);
    EXPECT_EQ(h.text(24), padded(" 5  13  clear", 40));
    EXPECT_EQ(h.display.printRow(), 6);
    EXPECT_EQ(h.display.printCol(), 7);
    EXPECT_TRUE(h.display.cursorShown());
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

// House 1 (blue) with a knight at map row 20, column 30, centred at screen row
// 6, column 6; house 2 (green) with a baron beside it and an archer three
// columns off, in sight but not close.
GameState neighbours() {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kKnight, 20, 30);
    addVassal(g, 2, kBaron, 21, 31);
    const int archer = addVassal(g, 2, kArcher, 20, 33);
    g.vassals.orderRow[archer] = 4;
    g.vassals.orderCol[archer] = 4;
    setLand(g, 20, 33, 2, kStream);
    return g;
}

TEST(CommandLoop, StatusLineByWhatTheHouseSees) {
    struct Case {
        const char* what;
        const char* keys;
        const char* line;
    } const cases[] = {
        {"own knight", "5", " 20  30 clear knight no orders yet"},
        {"another house's vassal seen close", "3", " 21  31 clear baron"},
        {"another house's vassal at level 1", "666", " 20  33 stream"},
        {"an unseen cell", "666666", " 20  36"},
    };
    for (const Case& c : cases) {
        Harness h(neighbours());
        EXPECT_FALSE(playTurn(h, 1, c.keys)) << c.what;
        EXPECT_EQ(h.text(24), padded(c.line, 40)) << c.what;
        for (int col = 1; col <= 38; ++col) {
            const bool kind = std::string_view(c.what).find("close") != std::string_view::npos &&
                              col >= 14 && col <= 19;
            EXPECT_EQ(h.attr(24, col), attribute(kind ? kLightGreen : kLightBlue, kBlack))
                << c.what << " column " << col;
        }
        EXPECT_EQ(h.text(22, 1, 12), "Ducats: 500 ");
        EXPECT_EQ(h.attr(22, 1), attribute(kLightBlue, kBlack));
    }
}

TEST(CommandLoop, UnseenCellsKeepTheCursorMarks) {
    Harness h(neighbours());
    // Five steps right the knight's sight ends; the sixth step is unseen too.
    EXPECT_FALSE(playTurn(h, 1, "666666"));
    EXPECT_EQ(h.ch(6, 10), 250);
    EXPECT_EQ(h.ch(6, 11), '^');
    EXPECT_EQ(h.ch(6, 12), '^');
    EXPECT_EQ(h.attr(6, 12), attribute(kBlack, kBlue));
    EXPECT_EQ(h.display.printRow(), 6);
    EXPECT_EQ(h.display.printCol(), 13);
    EXPECT_TRUE(h.display.cursorShown());

    // Up to the top and one more: the marks scroll down with their rows.
    EXPECT_FALSE(playTurn(h, 1, "666666888888"));
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(h.ch(row, 12), '^') << row;
    EXPECT_EQ(h.ch(7, 11), '^');
    EXPECT_EQ(h.ch(6, 11), ' ');
    EXPECT_EQ(h.ch(8, 12), ' ');

    // In column 40 the text cursor stands at column 1 of the next row.
    EXPECT_FALSE(playTurn(h, 1, std::string(35, '6')));
    EXPECT_EQ(h.turn.cursorCol, 40);
    EXPECT_EQ(h.ch(6, 40), '^');
    EXPECT_EQ(h.display.printRow(), 7);
    EXPECT_EQ(h.display.printCol(), 1);
}

TEST(CommandLoop, ADamagedListIsReportedWhileTheStatusLineIsWritten) {
    GameState g = neighbours();
    g.occupantAt(20, 31) = static_cast<int16_t>(occupantCode(1, kYeoman));  // in no list
    Harness h(g);
    EXPECT_FALSE(playTurn(h, 1, "6"));
    EXPECT_EQ(h.text(23), padded("Linked list prob in findwho 0  1 ", 40));
    EXPECT_EQ(h.attr(23, 1), attribute(kLightBlue, kBlack));
    EXPECT_FALSE(h.display.cursorShown());

    EXPECT_FALSE(playTurn(h, 1, "6k"));
    EXPECT_EQ(h.turn.currentVassal, 0);
    EXPECT_EQ(h.text(23, 1, 27), "Linked list prob in findwho");
    // Nothing is written after the report, on either row.
    EXPECT_EQ(h.attr(23, 35), attribute(kLightGrey, kBlack));
    EXPECT_EQ(h.text(24), padded(" 20  31 clear yeoman", 40));
    EXPECT_TRUE(h.display.cursorShown());
}

TEST(CommandLoop, AMessageLastsUntilTheNextKey) {
    GameState g = neighbours();
    g.vassals.orderRow[g.vassals.next[1]] = 20;
    Harness h(g);
    EXPECT_FALSE(playTurn(h, 1, "N"));
    EXPECT_EQ(h.text(23, 1, 23), "All vassals have orders");
    EXPECT_EQ(h.text(24, 1, 23), " 20  30 clear knight to");
    EXPECT_FALSE(playTurn(h, 1, "N5"));
    EXPECT_EQ(h.text(23), blanks(40));
    EXPECT_EQ(h.attr(23, 1), attribute(kLightGrey, kBlack));
}

TEST(CommandLoop, CVRAndSByDifficulty) {
    struct Case {
        char key;
        int workCode;
    } const cases[] = {{'C', kWorkChateau}, {'V', kWorkVillage}, {'R', kWorkUrban}, {'S', 0}};
    for (const Case& c : cases) {
        const std::string refusal = std::string(1, c.key) + " not used at difficulty 1";
        Harness easy(neighbours());
        easy.game.difficulty = 1;
        EXPECT_FALSE(playTurn(easy, 1, std::string(1, c.key)));
        EXPECT_EQ(easy.text(23), padded(refusal, 40));
        EXPECT_EQ(easy.attr(23, 1), attribute(kLightRed, kBlack));
        EXPECT_EQ(easy.attr(23, 38), attribute(kLightRed, kBlack));
        EXPECT_EQ(easy.tones(), (std::vector<std::pair<int, double>>{{32000, 18}, {32000, 1}}));
        EXPECT_EQ(easy.turn.workCode, 0);
        // The status line follows in the house's own colours.
        EXPECT_EQ(easy.text(24, 1, 20), " 20  30 clear knight");
        EXPECT_EQ(easy.attr(24, 1), attribute(kLightBlue, kBlack));

        Harness normal(neighbours());
        EXPECT_FALSE(playTurn(normal, 1, std::string(1, c.key)));
        EXPECT_NE(normal.text(23, 1, static_cast<int>(refusal.size()) - 2),
                  refusal.substr(0, refusal.size() - 2));
        EXPECT_EQ(normal.turn.workCode, c.workCode) << c.key;
    }
}

TEST(CommandLoop, ElevationIsFollowedByAShortPause) {
    Harness h(neighbours());
    EXPECT_FALSE(playTurn(h, 1, "E"));
    const auto tones = h.tones();
    ASSERT_GE(tones.size(), 2U);
    EXPECT_EQ(tones[tones.size() - 2], (std::pair<int, double>{32000, 10}));
    EXPECT_EQ(tones.back(), (std::pair<int, double>{32000, 1}));
}

TEST(CommandLoop, OShowsTheInitialsUntilAKeyThatIsNotCarriedOut) {
    GameState g = neighbours();
    setLand(g, 20, 31, 1, kClear);
    Harness h(g);
    // Waiting on the overlay: own land and house 2's land show initials.
    EXPECT_FALSE(playTurn(h, 1, "O"));
    EXPECT_EQ(h.ch(6, 7), 'A');
    EXPECT_EQ(h.attr(6, 7), attribute(kBrightWhite, kBlue));
    EXPECT_EQ(h.ch(7, 7), kindGlyph[kBaron]);
    EXPECT_EQ(h.ch(6, 6), kindGlyph[kKnight]);
    EXPECT_FALSE(h.turn.showInitials);

    // The key that ends the overlay, Q here, does nothing more.
    EXPECT_FALSE(playTurn(h, 1, "OQ"));
    EXPECT_EQ(h.keyboard.keysRead(), 1U);
    EXPECT_EQ(h.ch(6, 7), 250);
    EXPECT_EQ(h.attr(6, 7), attribute(kLightGreen, kBlue));
    EXPECT_EQ(h.text(24, 1, 13), " 20  30 clear");
}

// Notes where the command loop says it waits, at every key read.
class WaitRecorder final : public Keyboard {
  public:
    WaitRecorder(Keyboard& keys, const TextDisplay& display) : keys_(keys), display_(display) {}
    uint8_t readKey() override {
        waits.push_back(display_.commandWait());
        return keys_.readKey();
    }
    std::optional<uint8_t> pollKey() override { return keys_.pollKey(); }
    std::vector<std::optional<CommandWait>> waits;

  private:
    Keyboard& keys_;
    const TextDisplay& display_;
};

// A click may walk the cursor only while a command is awaited: never during
// the prompts of a command, and from where the map cursor stands.
TEST(CommandLoop, SaysWhereItWaitsForACommandAndOnlyThen) {
    Harness h(knightInForest());
    h.beginTurn(2);
    h.turn.key = '6';  // the greeting's key: one step right
    h.keys("406 Q");  // back, then a move order: direction 6, a blank for the distance (cancels), Q
    WaitRecorder recorder(h.keyboard, h.display);
    Platform io{h.display, recorder, h.speaker, h.clock, h.random, h.files};
    Phase phase{h.game, h.turn, io};
    EXPECT_EQ(commandLoop(phase), TurnEnd::quit);
    const CommandWait right{6, 7, 20, 40};
    const CommandWait home{6, 6, 20, 40};
    const std::vector<std::optional<CommandWait>> expected{right, home, std::nullopt, std::nullopt,
                                                           home};
    EXPECT_EQ(recorder.waits, expected);
    EXPECT_FALSE(h.display.commandWait()) << "not once the loop has ended";
}

}  // namespace
}  // namespace seneschal::test
