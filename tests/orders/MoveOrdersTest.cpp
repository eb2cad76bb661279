/*
 * Plays scripted keys into giveMoveOrder and checks what it leaves behind: the target and
 * direction in the vassal table, the text and colours on rows 23 and 24, and the state of the
 * random generator. A test places its vassals and then calls beginTurn, which selects the house's
 * first vassal and puts the cursor on it, so an order without pointAt goes to that vassal.
 * Knights, archers and yeomen are ordered by a direction key and a distance key, while a wizard
 * draws its own target.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orders/MoveOrders.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// Runs key 0 with the keys given; the keys must all be used and no more asked for.
void order(Harness& h, std::string_view keys) {
    clearRowsFrom(h.phase, 23);
    // run returns true when the command asks for a key after the script has run out. A failed
    // ASSERT leaves this helper but not the calling test, whose later checks still run.
    ASSERT_FALSE(h.run(keys, [](Phase& p) { giveMoveOrder(p); })) << "asked for more keys";
    EXPECT_EQ(h.keyboard.keysRead(), keys.size()) << "left keys unread";
}

// One vassal's order gathered by value from three parallel arrays, so a test can keep it and
// compare it after a later command.
struct Order {
    int row;
    int col;
    int dir;
};

Order orderOf(const Harness& h, int v) {
    const VassalTable& t = h.game.vassals;
    return {t.orderRow[v], t.orderCol[v], t.orderDir[v]};
}

void expectOrder(const Harness& h, int v, Order want) {
    const Order got = orderOf(h, v);
    EXPECT_EQ(got.row, want.row);
    EXPECT_EQ(got.col, want.col);
    EXPECT_EQ(got.dir, want.dir);
}

TEST(MoveOrder, TargetsWrapIntoTheMap) {
    struct Case {
        int rows, cols;  // map size
        int row, col;    // the knight's cell
        const char* keys;
        Order want;
    };
    // Digits point as on a numeric keypad: 7 is up and left, 6 is right, 2 is down. Each axis
    // moves by the distance and is then reduced modulo the map size. From (1, 1) on 40x60, "73"
    // gives 1 - 3 = -2, so row 38 and column 58. On 5x7, "79" from (0, 0) gives -9, which is row 1
    // and column 5; adding the map size once would leave -4 and -2.
    const Case cases[] = {
        {40, 60, 1, 1, "73", {38, 58, 7}},
        {40, 60, 39, 59, "39", {8, 8, 3}},
        {40, 60, 20, 30, "5", {20, 30, 5}},  // hold: no distance asked
        {40, 60, 20, 30, "84", {16, 30, 8}},
        {40, 60, 20, 30, "69", {20, 39, 6}},
        {40, 60, 20, 30, "12", {22, 28, 1}},
        // Maps smaller than the step still keep the target inside.
        {5, 7, 0, 0, "79", {1, 5, 7}},
        {5, 7, 4, 6, "39", {3, 1, 3}},
        {1, 1, 0, 0, "99", {0, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " from " + std::to_string(c.row) + "," +
                     std::to_string(c.col) + " on " + std::to_string(c.rows) + "x" +
                     std::to_string(c.cols));
        Harness h(makeGame(c.rows, c.cols, 2));
        const int v = addVassal(h.game, 1, kKnight, c.row, c.col);
        h.beginTurn(1);
        order(h, c.keys);
        expectOrder(h, v, c.want);
        EXPECT_EQ(h.turn.currentVassal, v);
    }
}

TEST(MoveOrder, PromptsAndEchoesOnTheMessageRows) {
    Harness h;
    addVassal(h.game, 1, kKnight, 1, 1);
    h.beginTurn(1);
    order(h, "73");
    const uint8_t houseBar = attribute(kBlack, kBlue);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Move knight at 1  1"));
    EXPECT_EQ(h.text(24, 1, 38), messageRow("Direction?  7  Distance?  3"));
    // The bar ends at column 38; column 39 must keep the normal colours, which shows that the
    // padding does not run past the message width.
    for (int row : {23, 24}) {
        for (int col = 1; col <= 38; ++col)
            EXPECT_EQ(h.attr(row, col), houseBar) << row << "," << col;
        EXPECT_EQ(h.attr(row, 39), attribute(kLightGrey, kBlack));
    }
}

TEST(MoveOrder, HoldSaysSoOnTheStatusRow) {
    Harness h;
    addVassal(h.game, 1, kArcher, 12, 34);
    h.beginTurn(1);
    order(h, "5");
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Move archer at 12  34"));
    // The whole width is compared, so no part of the direction prompt may be left behind the
    // shorter or longer text that replaces it.
    EXPECT_EQ(h.text(24, 1, 38), messageRow("Ordered to hold position"));
    EXPECT_EQ(h.attr(24, 38), attribute(kBlack, kBlue));
}

TEST(MoveOrder, ASecondOrderReplacesTheFirst) {
    Harness h;
    const int v = addVassal(h.game, 1, kYeoman, 10, 10);
    h.beginTurn(1);
    order(h, "62");
    expectOrder(h, v, {10, 12, 6});
    order(h, "5");
    expectOrder(h, v, {10, 10, 5});
    // Targets are measured from the vassal's own cell and not from the old target: 9 down from
    // (10, 10) is (19, 10), where counting from the earlier (10, 12) would give column 12.
    order(h, "29");
    expectOrder(h, v, {19, 10, 2});
}

TEST(MoveOrder, AnyKeyButOneToNineCancelsAndKeepsTheOldOrder) {
    struct Case {
        const char* keys;
        std::string statusRow;  // row 24 as the cancelled prompt leaves it
    };
    const Case cases[] = {
        {"0", messageRow("Direction?")},
        {"x", messageRow("Direction?")},
        {"\x1b", messageRow("Direction?")},
        {"Q", messageRow("Direction?")},
        {"70", messageRow("Direction?  7  Distance?")},
        {"3a", messageRow("Direction?  3  Distance?")},
        {"9 ", messageRow("Direction?  9  Distance?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Harness h;
        const int v = addVassal(h.game, 1, kKnight, 10, 10);
        h.beginTurn(1);
        order(h, "84");
        order(h, c.keys);
        // "84" stored 10 - 4 = row 6 with direction 8. In the case "70" a direction 7 was already
        // typed when the distance was refused, so this also shows that the direction is not
        // written before both keys are accepted.
        expectOrder(h, v, {6, 10, 8});
        EXPECT_EQ(h.text(23, 1, 22), "Move knight at 10  10 ");
        EXPECT_EQ(h.text(24, 1, 38), c.statusRow);
    }
}

TEST(MoveOrder, RefusesCellsWithoutAVassalOfTheHouse) {
    struct Case {
        int owner;  // the house holding cell (3, 4)
        int kind;   // the vassal on it
        std::string message;
    };
    // Ownership is tested before occupation: house 2's knight on the cell gives the terrain
    // message, and the cell counts as empty just when house 1 holds it.
    const Case cases[] = {
        {0, kNoVassal, messageRow(" 3  4 is not your terrain")},
        {2, kNoVassal, messageRow(" 3  4 is not your terrain")},
        {2, kKnight, messageRow(" 3  4 is not your terrain")},
        {1, kNoVassal, messageRow(" 3  4 is empty")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Harness h;
        addVassal(h.game, 1, kKnight, 20, 20);
        if (c.kind != kNoVassal) addVassal(h.game, c.owner, c.kind, 3, 4);
        setLand(h.game, 3, 4, c.owner, kClear);
        const GameState before = h.game;
        h.beginTurn(1);
        h.pointAt(3, 4);
        // The empty script makes the refusal come before any prompt, since a request for a key
        // would fail the helper.
        order(h, "");
        EXPECT_EQ(h.text(23, 1, 38), c.message);
        EXPECT_EQ(h.text(24, 1, 38), std::string(38, ' '));
        EXPECT_EQ(h.game.vassals.orderRow, before.vassals.orderRow);
        EXPECT_EQ(h.game.vassals.orderDir, before.vassals.orderDir);
    }
}

TEST(MoveOrder, AVassalMissingFromItsListIsReportedAndNothingWritten) {
    Harness h;
    addVassal(h.game, 1, kKnight, 20, 20);
    // Sets the map's occupant without adding a table record, so the map shows an archer that a
    // search through the house's list cannot find.
    h.game.occupantAt(3, 4) = static_cast<int16_t>(occupantCode(1, kArcher));
    const GameState before = h.game;
    h.beginTurn(1);
    h.pointAt(3, 4);
    order(h, "x");  // findwho waits for a key after its report
    EXPECT_EQ(h.text(23, 1, 27), "Linked list prob in findwho");
    EXPECT_EQ(h.game.vassals.orderRow, before.vassals.orderRow);
    EXPECT_EQ(h.game.vassals.orderCol, before.vassals.orderCol);
    EXPECT_EQ(h.game.vassals.orderDir, before.vassals.orderDir);
    // Record 0 stands for no vassal, so the failed search must not leave the knight at (20, 20)
    // selected.
    EXPECT_EQ(h.turn.currentVassal, 0);
}

TEST(WizardMove, ChoosesItsOwnTargetFromTwoDrawsWithoutKeys) {
    Harness h;
    const int v = addVassal(h.game, 1, kWizard, 20, 30);
    h.beginTurn(1);
    // The copy is taken after beginTurn and steps through the same numbers as the command will.
    // Comparing the next value of both generators at the end then shows whether the command took
    // exactly two draws.
    Random expected = h.random;
    const float x = expected.draw();
    const float y = expected.draw();
    order(h, "");
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Wizard chooses own move"));
    EXPECT_EQ(h.attr(23, 1), attribute(kBlack, kBlue));
    EXPECT_EQ(h.text(24, 1, 38), std::string(38, ' '));
    // The first draw gives the row, the second the column.
    expectOrder(h, v,
                {20 + static_cast<int>(20.0F * x) - 10, 30 + static_cast<int>(30.0F * y) - 15, 0});
    EXPECT_EQ(h.random.next32(), expected.next32()) << "took other than two draws";
}

TEST(WizardMove, OffsetsCoverExactlyTheirRangesOverManySeeds) {
    Harness h;
    const int v = addVassal(h.game, 1, kWizard, 20, 30);
    h.beginTurn(1);
    int lowRow = 99, highRow = -99, lowCol = 99, highCol = -99;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        h.random.seed(seed);
        // A wizard whose order row is -1 counts as having no order. Without this reset each press
        // after the first would keep the old target and the loop would measure one seed.
        h.game.vassals.orderRow[v] = -1;
        order(h, "");
        // No wrapping can disturb the difference here, as rows 10 to 29 and columns 15 to 44 lie
        // inside the map. The product is cut to a whole number before 10 or 15 is taken off, so a
        // row draw of 0.99 gives 19 - 10 = 9, and 10 itself is out of reach.
        const int dr = h.game.vassals.orderRow[v] - 20;
        const int dc = h.game.vassals.orderCol[v] - 30;
        lowRow = std::min(lowRow, dr);
        highRow = std::max(highRow, dr);
        lowCol = std::min(lowCol, dc);
        highCol = std::max(highCol, dc);
    }
    EXPECT_EQ(lowRow, -10);
    EXPECT_EQ(highRow, 9);
    EXPECT_EQ(lowCol, -15);
    EXPECT_EQ(highCol, 14);
}

TEST(WizardMove, ASecondPressChangesNothingAndSaysNothing) {
    Harness h;
    const int v = addVassal(h.game, 1, kWizard, 2, 3);
    h.beginTurn(1);
    order(h, "");
    const Order first = orderOf(h, v);
    // From row 2 an offset of -10 would give -8. The stored row has to be brought back into the
    // map, because a negative one would not stand for an order.
    EXPECT_GE(first.row, 0);
    const Random drawsBefore = h.random;
    order(h, "");
    expectOrder(h, v, first);
    // The helper clears this row before the second press, so blanks mean that the press itself
    // printed nothing.
    EXPECT_EQ(h.text(23, 1, 38), std::string(38, ' '));
    Random unchanged = drawsBefore;
    EXPECT_EQ(h.random.next32(), unchanged.next32()) << "drew again";
}

TEST(WizardMove, ZeroOffsetsTargetItsOwnCell) {
    // Find a seed whose draws give both offsets 0, then check the target.
    for (uint32_t seed = 0; seed < 200000; ++seed) {
        Random r;
        r.seed(seed);
        const float x = r.draw();
        const float y = r.draw();
        // Needs a row draw from 0.5 up to 0.55 and a column draw from 0.5 up to about 0.533,
        // roughly one seed in 600.
        if (static_cast<int>(20.0F * x) != 10 || static_cast<int>(30.0F * y) != 15) continue;
        Harness h;
        const int v = addVassal(h.game, 1, kWizard, 0, 59);
        h.beginTurn(1);
        // Seeded after beginTurn, so the command's two draws are the ones just tried whatever was
        // drawn earlier.
        h.random.seed(seed);
        order(h, "");
        expectOrder(h, v, {0, 59, 0});
        return;
    }
    FAIL() << "no seed gives two zero offsets";
}

}  // namespace
}  // namespace seneschal::test
