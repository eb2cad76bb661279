#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "support/Harness.h"
#include "works/WorldOverview.h"

namespace seneschal::test {
namespace {

// House 1's turn with nothing seen; each test marks what the house sees.
void startTurn(Harness& h, int cursorMapRow, int cursorMapCol) {
    h.turn = TurnState{};
    h.turn.currentHouse = 1;
    h.turn.cursorMapRow = static_cast<int16_t>(cursorMapRow);
    h.turn.cursorMapCol = static_cast<int16_t>(cursorMapCol);
    h.turn.cursorRow = 6;
    h.turn.cursorCol = 6;
    setColours(h.phase, kBlack, kBlue);
}

void see(Harness& h, int row, int col, int level) {
    h.turn.visibilityAt(row, col) = static_cast<int8_t>(level);
}

// Shows the overview and stops at its wait for a key.
void showUntilTheKey(Harness& h) {
    EXPECT_TRUE(h.run("", [](Phase& p) { showWorldOverview(p); }));
}

TEST(WorldOverview, BlocksTakeTheLandAndTheLetterOfWhatIsSeen) {
    GameState g = makeGame(40, 60, 3);
    // Block (0, 2): another house's knight seen from afar still gives its initial.
    addVassal(g, 2, kKnight, 0, 2);
    // Block (2, 0): the own vassal in forest gives no letter, the enemy on clear land does.
    setLand(g, 2, 0, 1, kForest);
    addVassal(g, 1, kKnight, 2, 0);
    addVassal(g, 2, kArcher, 3, 1);
    // Block (2, 2): an own vassal on clear land decides the block.
    addVassal(g, 1, kKnight, 2, 2);
    addVassal(g, 2, kArcher, 2, 3);
    // Block (4, 0): the last seen cell is nobody's land: black on black.
    addVassal(g, 2, kYeoman, 4, 0);
    // Block (4, 2): land of house 3 with no vassal: its colour, no letter.
    setLand(g, 5, 3, 3, kClear);
    // Block (6, 0): a vassal that is not seen adds nothing.
    addVassal(g, 3, kKnight, 7, 1);
    Harness h(g);
    startTurn(h, 0, 0);
    for (auto [r, c] : {std::pair{0, 2}, {2, 0}, {3, 1}, {2, 2}, {2, 3}, {4, 0}, {4, 1}, {5, 3}}) {
        see(h, r, c, kSeen);
    }
    showUntilTheKey(h);
    struct Block {
        int row, col;  // screen cell
        char letter;
        uint8_t attr;
    };
    for (const Block& b : {Block{1, 1, ' ', 0x00}, Block{1, 2, 'B', 0x20}, Block{2, 1, 'B', 0x20},
                           Block{2, 2, 'A', 0x10}, Block{3, 1, 'B', 0x00}, Block{3, 2, ' ', 0x30},
                           Block{4, 1, ' ', 0x00}, Block{20, 30, ' ', 0x00}}) {
        EXPECT_EQ(h.ch(b.row, b.col), b.letter) << b.row << "," << b.col;
        EXPECT_EQ(h.attr(b.row, b.col), b.attr) << b.row << "," << b.col;
    }
    // Right of the last block column the screen keeps the clearing's light grey.
    for (int r = 1; r <= 20; ++r) {
        EXPECT_EQ(h.attr(r, 31), attribute(kBlack, kLightGrey)) << r;
        EXPECT_EQ(h.attr(r, 40), attribute(kBlack, kLightGrey)) << r;
    }
}

TEST(WorldOverview, OddMapSizesEndWithHalfBlocks) {
    GameState g = makeGame(5, 7, 2);
    setLand(g, 4, 6, 2, kClear);
    // Whatever lies beyond the map's edge in the layers is never visited.
    g.occupantAt(4, 7) = static_cast<int16_t>(occupantCode(1, kKnight));
    g.occupantAt(5, 6) = static_cast<int16_t>(occupantCode(1, kKnight));
    Harness h(g);
    startTurn(h, 0, 0);
    see(h, 4, 6, kSeen);
    see(h, 4, 7, kSeenClose);
    see(h, 5, 6, kSeenClose);
    showUntilTheKey(h);
    // Blocks on screen rows 1..3 and columns 1..4; the last one is house 2's land.
    EXPECT_EQ(h.attr(3, 4), 0x20);
    EXPECT_EQ(h.ch(3, 4), ' ');
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(h.attr(1, c), 0x00) << c;
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(h.attr(4, c), attribute(kBlack, kLightGrey)) << c;
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(h.attr(r, 5), attribute(kBlack, kLightGrey)) << r;
}

TEST(WorldOverview, TheCloseUpWrapsAndNamesWhatIsSeenCloselyOrOwn) {
    GameState g = makeGame(40, 60, 2);
    // Cursor cell (39, 59), its right (39, 0), lower (0, 59) and lower right (0, 0).
    setLand(g, 39, 59, 0, kMountain);
    addVassal(g, 1, kCaravan, 39, 59);  // own, seen from afar: named
    setLand(g, 39, 0, 0, kMountain);
    addVassal(g, 2, kArcher, 39, 0);  // another house's, seen from afar: not named
    setLand(g, 0, 59, 0, kStream);
    addVassal(g, 2, kArcher, 0, 59);  // seen closely: named
    addVassal(g, 2, kKnight, 0, 0);   // not seen: nothing at all
    Harness h(g);
    startTurn(h, 39, 59);
    see(h, 39, 59, kSeen);
    see(h, 39, 0, kSeen);
    see(h, 0, 59, kSeenClose);
    showUntilTheKey(h);
    // The long left entry reaches column 19, where the right entry overwrites it.
    EXPECT_EQ(h.text(22, 1, 30), "   mountain caravamountain    ");
    EXPECT_EQ(h.text(23, 1, 30), "   stream archer              ");
    const uint8_t grey = attribute(kBlack, kLightGrey);
    struct Span {
        int row, first, last;
        uint8_t attr;
    };
    for (const Span& s :
         {Span{22, 1, 3, grey}, Span{22, 4, 12, attribute(kBrightWhite, kBlack)},
          Span{22, 13, 18, attribute(kLightBlue, kBlack)},
          Span{22, 19, 27, attribute(kBrightWhite, kBlack)}, Span{22, 28, 40, grey},
          Span{23, 4, 10, attribute(kLightBlue, kBlack)},
          Span{23, 11, 16, attribute(kLightGreen, kBlack)}, Span{23, 17, 40, grey}}) {
        for (int c = s.first; c <= s.last; ++c)
            EXPECT_EQ(h.attr(s.row, c), s.attr) << s.row << "," << c;
    }
    // The text cursor waits on the overview cell of the cursor's block.
    EXPECT_EQ(h.display.printRow(), 20);
    EXPECT_EQ(h.display.printCol(), 30);
}

TEST(WorldOverview, TheTextCursorStandsOnTheCursorsBlock) {
    struct Case {
        int mapRow, mapCol, row, col;
    };
    for (const Case& c :
         {Case{0, 0, 1, 1}, Case{1, 59, 1, 30}, Case{39, 58, 20, 30}, Case{7, 12, 4, 7}}) {
        Harness h(makeGame(40, 60, 2));
        startTurn(h, c.mapRow, c.mapCol);
        showUntilTheKey(h);
        EXPECT_EQ(h.display.printRow(), c.row) << c.mapRow << "," << c.mapCol;
        EXPECT_EQ(h.display.printCol(), c.col) << c.mapRow << "," << c.mapCol;
    }
}

TEST(WorldOverview, TheKeyBringsBackTheMapAndChangesNothing) {
    for (bool closeUpSeen : {false, true}) {
        GameState g = makeGame(40, 60, 2);
        addVassal(g, 1, kKnight, 10, 10);
        addVassal(g, 2, kArcher, 12, 11);
        Harness h(g);
        h.beginTurn(1);
        drawMap(h.phase);
        if (!closeUpSeen) {
            // Nothing of the close-up's four cells is seen.
            for (int r = 10; r <= 11; ++r) {
                for (int c = 10; c <= 11; ++c) see(h, r, c, kUnseen);
            }
        }
        h.turn.key = 'W';
        const GameState before = h.game;
        EXPECT_FALSE(h.run("x", [](Phase& p) { showWorldOverview(p); }));
        EXPECT_EQ(h.turn.key, 'W');
        // Rows 21..25 take the background last in force: black once a close-up
        // entry was written, otherwise the overview's light grey.
        const uint8_t blank = closeUpSeen ? h.display.colours() : attribute(kBlack, kLightGrey);
        EXPECT_EQ(blank >> 4, closeUpSeen ? kBlack : kLightGrey);
        for (int r = 21; r <= 25; ++r) {
            EXPECT_EQ(h.text(r), std::string(40, ' ')) << r;
            for (int c = 1; c <= 40; ++c) EXPECT_EQ(h.attr(r, c), blank) << r << "," << c;
        }
        // The map view is drawn again in full, exactly as drawMap draws it.
        Harness fresh(h.game);
        fresh.turn = h.turn;
        drawMap(fresh.phase);
        EXPECT_EQ(std::memcmp(h.display.page(0), fresh.display.page(0), 80 * 20), 0) << closeUpSeen;
        EXPECT_EQ(h.game.occupant, before.occupant);
        EXPECT_EQ(h.game.terrain, before.terrain);
        EXPECT_EQ(h.game.vassals.kind, before.vassals.kind);
    }
}

}  // namespace
}  // namespace seneschal::test
