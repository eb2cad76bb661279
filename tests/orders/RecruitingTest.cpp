/*
 * Runs recruitVassal on a chosen cell and checks payment, placing, listing, messages and refusals.
 * Most tests start from world, set up the land or purse they need, keep a copy of the game state,
 * and then let recruit point the cursor and play the keys. expectUnchanged compares that copy with
 * the result after a refusal, and listOf walks the linked list after a success. The count of noble
 * commands belongs to the turn and not to the game state, so it is checked separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orders/Recruiting.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// House 1's knight stands at (10, 10); recruits go on (10, 11), the house's
// clear land beside him. Prices as makeGame sets them: knight 50, yeoman 10,
// archer 20, siege 40, wizard 60.
constexpr int kRow = 10;
constexpr int kCol = 11;

// The default difficulty 2 offers no wizard; tests that need all five kinds ask for 4. The state
// is finished before the harness is built from it, and the caller still has to begin the turn.
Harness world(int difficulty = 2) {
    GameState g = makeGame(40, 60, 2);
    g.difficulty = static_cast<int16_t>(difficulty);
    addVassal(g, 1, kKnight, kRow, kCol - 1);
    setLand(g, kRow, kCol, 1, kClear);
    return Harness(g);
}

// Key A on (row, col) with the keys given; they must all be used and no more asked for.
void recruit(Harness& h, std::string_view keys, int row = kRow, int col = kCol) {
    h.pointAt(row, col);
    clearRowsFrom(h.phase, 23);
    ASSERT_FALSE(h.run(keys, [](Phase& p) { recruitVassal(p); })) << "asked for more keys";
    EXPECT_EQ(h.keyboard.keysRead(), keys.size()) << "left keys unread";
}

// Compares whole arrays, so a stray write to some other cell or record shows up as well as one at
// the recruit's place.
void expectUnchanged(const GameState& before, const GameState& after) {
    EXPECT_EQ(after.occupant, before.occupant);
    EXPECT_EQ(after.terrain, before.terrain);
    EXPECT_EQ(after.ducats, before.ducats);
    EXPECT_EQ(after.houseStrength, before.houseStrength);
    EXPECT_EQ(after.nextUnusedSlot, before.nextUnusedSlot);
    EXPECT_EQ(after.freeSlotCount, before.freeSlotCount);
    const VassalTable& a = after.vassals;
    const VassalTable& b = before.vassals;
    EXPECT_EQ(a.row, b.row);
    EXPECT_EQ(a.col, b.col);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.next, b.next);
    EXPECT_EQ(a.prev, b.prev);
    EXPECT_EQ(a.orderRow, b.orderRow);
    EXPECT_EQ(a.house, b.house);
}

// Checks colours as well as characters, because a blank drawn in the house's bar colour would
// still be visible on the screen.
void expectMenuRowsCleared(const Harness& h) {
    for (int row = 22; row <= 24; ++row) {
        for (int col = 1; col <= 40; ++col) {
            ASSERT_EQ(h.ch(row, col), ' ') << row << "," << col;
            ASSERT_EQ(h.attr(row, col), attribute(kLightGrey, kBlack)) << row << "," << col;
        }
    }
}

// The house's list from its head, as (row, col) pairs.
std::vector<std::pair<int, int>> listOf(const Harness& h, int house) {
    std::vector<std::pair<int, int>> cells;
    const VassalTable& t = h.game.vassals;
    // The house number is itself the index of its list head, and 0 ends the list. The limit of 300
    // cells stops the walk if a broken link makes the list loop.
    for (int v = t.next[house]; v != 0 && cells.size() < 300; v = t.next[v]) {
        // Holds for the first vassal too, whose prev must lead to the head record, so forward and
        // backward links are checked in one pass.
        EXPECT_EQ(t.next[t.prev[v]], v) << "links disagree at " << v;
        cells.emplace_back(t.row[v], t.col[v]);
    }
    return cells;
}

TEST(Recruit, EachKindIsPaidPlacedShownAndListed) {
    struct Case {
        char key;
        int kind;
    };
    for (const Case& c : {Case{'3', kKnight}, Case{'4', kYeoman}, Case{'5', kArcher},
                          Case{'6', kSiege}, Case{'7', kWizard}}) {
        SCOPED_TRACE(kindName[c.kind]);
        Harness h = world(4);
        const int cost = h.game.recruitCost[c.kind];
        // With a purse equal to the price, a comparison that asked for more than the price would
        // refuse here. A knight at 50 leaves 0 ducats and adds 50 to the house's strength.
        h.game.ducats[1] = static_cast<int16_t>(cost);  // exactly enough
        const int strength = h.game.houseStrength[1];
        // Read before the command, since it names the record the recruit will get when no freed
        // record is waiting.
        const int s = h.game.nextUnusedSlot;
        h.beginTurn(1);
        recruit(h, std::string(1, c.key));

        EXPECT_EQ(h.game.ducats[1], 0);
        EXPECT_EQ(h.game.houseStrength[1], strength + cost);
        EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(1, c.kind));
        EXPECT_EQ(h.game.nextUnusedSlot, s + 1);
        const VassalTable& t = h.game.vassals;
        EXPECT_EQ(t.row[s], kRow);
        EXPECT_EQ(t.col[s], kCol);
        EXPECT_EQ(t.kind[s], c.kind);
        EXPECT_EQ(t.house[s], 1);
        EXPECT_EQ(t.orderRow[s], -1);
        EXPECT_EQ(t.orderCol[s], -1);
        // The recruit at (10, 11) comes after the knight at (10, 10), as the list is kept in order
        // of row and then column.
        EXPECT_EQ(listOf(h, 1), (std::vector<std::pair<int, int>>{{kRow, kCol - 1}, {kRow, kCol}}));
        EXPECT_EQ(h.turn.nobleCommands, c.kind == kKnight ? 1 : 0);

        // The glyph at the cursor and the message, bright house colour on black.
        const uint8_t bright = attribute(kLightBlue, kBlack);
        EXPECT_EQ(h.ch(6, 6), kindGlyph[c.kind]);
        EXPECT_EQ(h.attr(6, 6), bright);
        EXPECT_EQ(h.text(23, 1, 38),
                  messageRow("New " + std::string(kindName[c.kind]) + " swears fealty"));
        EXPECT_EQ(h.attr(23, 1), bright);
        EXPECT_EQ(h.attr(23, 38), bright);
        EXPECT_EQ(h.text(22), std::string(40, ' '));
        EXPECT_EQ(h.text(24), std::string(40, ' '));
    }
}

TEST(Recruit, MenuOffersKindsByDifficulty) {
    struct Case {
        int difficulty;
        std::string digits;  // row 22
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {1, " 3  4  5", {kKnight, kYeoman, kArcher}},
        {2, " 3  4  5  6", {kKnight, kYeoman, kArcher, kSiege}},
        {3, " 3  4  5  6", {kKnight, kYeoman, kArcher, kSiege}},
        {4, " 3  4  5  6  7", {kKnight, kYeoman, kArcher, kSiege, kWizard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Harness h = world(c.difficulty);
        h.beginTurn(1);
        h.pointAt(kRow, kCol);
        clearRowsFrom(h.phase, 23);
        // The keys run out while the menu waits, so it is still on the screen.
        ASSERT_TRUE(h.run("", [](Phase& p) { recruitVassal(p); }));
        const uint8_t houseBar = attribute(kBlack, kBlue);
        EXPECT_EQ(h.text(22, 1, 38), messageRow(c.digits));
        EXPECT_EQ(h.attr(22, 38), houseBar);
        EXPECT_EQ(h.text(24, 1, 38), messageRow("Who to add? (0 to cancel)"));
        EXPECT_EQ(h.attr(24, 38), houseBar);
        // Each glyph under its digit, with blanks between them.
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            // Entries are three columns apart, starting at column 2. For the third kind, i = 2
            // gives column 8, and because strings count from 0 its digit is digits[7], the '5' in
            // " 3  4  5".
            const int col = 2 + 3 * static_cast<int>(i);
            EXPECT_EQ(h.ch(22, col), c.digits[col - 1]);
            EXPECT_EQ(h.ch(23, col), kindGlyph[c.kinds[i]]) << col;
            EXPECT_EQ(h.attr(23, col), houseBar) << col;
            EXPECT_EQ(h.ch(23, col - 1), ' ');
            EXPECT_EQ(h.attr(23, col - 1), houseBar);
        }
    }
}

TEST(Recruit, KeysOutsideTheMenuCancelWithNothingChanged) {
    struct Case {
        int difficulty;
        char key;
    };
    // The upper limit moves with difficulty: '6' is refused at 1 and '7' at 1 to 3, though both
    // are offered at 4. One wrong key ends the command, as the menu does not ask again.
    for (const Case& c :
         {Case{1, '6'}, Case{1, '7'}, Case{2, '7'}, Case{3, '7'}, Case{4, '8'}, Case{4, '0'},
          Case{4, '2'}, Case{4, '1'}, Case{4, 'x'}, Case{4, 'a'}, Case{4, 'A'}, Case{4, '\x1b'}}) {
        SCOPED_TRACE(std::string("difficulty ") + std::to_string(c.difficulty) + " key " + c.key);
        Harness h = world(c.difficulty);
        const GameState before = h.game;
        h.beginTurn(1);
        recruit(h, std::string(1, c.key));
        expectUnchanged(before, h.game);
        EXPECT_EQ(h.turn.nobleCommands, 0);
        expectMenuRowsCleared(h);
    }
}

TEST(Recruit, RefusalsAreTestedInOrder) {
    struct Case {
        const char* what;
        std::function<void(GameState&)> setup;
        std::string message;
        bool buzz;
    };
    // The inner lambda must capture by value: it is stored in a Case and runs after land has
    // returned, when references to its arguments would be dangling.
    const auto land = [](int house, int terrain) {
        return [=](GameState& g) { setLand(g, kRow, kCol, house, terrain); };
    };
    // The order is terrain, control, a noble nearby, then occupation. Cases that break two rules
    // at once prove it: another house's mountain reports the mountain, and a yeoman on the cell
    // with no noble near reports the missing noble. A sound belongs to the last refusal alone.
    const Case cases[] = {
        {"stream", land(1, kStream), messageRow("Canst notte add in stream"), false},
        {"mountain", land(1, kMountain), messageRow("Canst notte add in mountain"), false},
        {"marsh", land(1, kMarsh), messageRow("Canst notte add in marsh"), false},
        {"fire", land(1, kFire), messageRow("Canst notte add in fire"), false},
        {"another's mountain", land(2, kMountain), messageRow("Canst notte add in mountain"),
         false},
        {"nobody's land", land(0, kForest), messageRow(" 10  11 not in thy control"), false},
        {"another's land", land(2, kVillage), messageRow(" 10  11 not in thy control"), false},
        {"no noble and not ours",
         [](GameState& g) {
             setLand(g, kRow, kCol, 0, kClear);
             g.occupantAt(kRow, kCol - 1) = static_cast<int16_t>(occupantCode(1, kYeoman));
         },
         messageRow(" 10  11 not in thy control"), false},
        {"a yeoman is no noble",
         [](GameState& g) {
             // Only the map's occupant is changed, while the table still records a knight at (10,
             // 10). The refusal that follows shows that the search for a noble reads the map and
             // not the vassal list.
             g.occupantAt(kRow, kCol - 1) = static_cast<int16_t>(occupantCode(1, kYeoman));
         },
         messageRow("No nobles near here...."), false},
        {"another house's knight",
         [](GameState& g) {
             g.occupantAt(kRow, kCol - 1) = static_cast<int16_t>(occupantCode(2, kKnight));
         },
         messageRow("No nobles near here...."), false},
        {"occupied, but no noble",
         [](GameState& g) {
             g.occupantAt(kRow, kCol - 1) = static_cast<int16_t>(occupantCode(1, kArcher));
             g.occupantAt(kRow, kCol) = static_cast<int16_t>(occupantCode(1, kYeoman));
         },
         messageRow("No nobles near here...."), false},
        {"a yeoman on the cell",
         [](GameState& g) {
             // The knight at (10, 10) is left in place, so the search for a noble succeeds and the
             // test for an occupied cell is reached.
             g.occupantAt(kRow, kCol) = static_cast<int16_t>(occupantCode(1, kYeoman));
         },
         messageRow("Already occupied...."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h = world(4);
        c.setup(h.game);
        // Copied after the setup has altered the game, so that just the command's own changes
        // would count as differences.
        const GameState before = h.game;
        h.beginTurn(1);
        recruit(h, "");
        EXPECT_EQ(h.text(23, 1, 38), c.message);
        EXPECT_EQ(h.attr(23, 1), attribute(kBlack, kBlue));
        EXPECT_EQ(h.text(22), std::string(40, ' '));
        EXPECT_EQ(h.text(24), std::string(40, ' '));
        using Tones = std::vector<std::pair<int, double>>;
        EXPECT_EQ(h.tones(), (c.buzz ? Tones{{600, 2}, {200, 1}} : Tones{}));
        expectUnchanged(before, h.game);
    }
}

TEST(Recruit, TheKnightOnTheCursorCellIsItsOwnNobleButTheCellIsTaken) {
    Harness h = world();
    const GameState before = h.game;
    h.beginTurn(1);
    // The knight here is the house's sole noble. Reaching the message about occupation, and not
    // the one about nobles, means that the search includes the cursor's own cell.
    recruit(h, "", kRow, kCol - 1);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Already occupied...."));
    EXPECT_EQ(h.tones(), (std::vector<std::pair<int, double>>{{600, 2}, {200, 1}}));
    expectUnchanged(before, h.game);
}

TEST(Recruit, ANobleAcrossTheMapEdgeCounts) {
    struct Case {
        int kind;
        int nobleRow, nobleCol;
        int row, col;  // the recruit's cell
    };
    // On a 40x60 map row 39 borders row 0 and column 59 borders column 0. The pairs cover a
    // straight step over the edge, diagonal steps over one edge, and both corners, where row and
    // column wrap together. Knight, baron and duke all count as nobles.
    const Case cases[] = {
        {kKnight, 39, 5, 0, 5},  {kBaron, 0, 5, 39, 6},  {kDuke, 5, 59, 6, 0},
        {kKnight, 0, 0, 39, 59}, {kBaron, 39, 59, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        Harness h(makeGame(40, 60, 2));
        // The one noble stands at the far side of the map, so a search that did not wrap would
        // find nobody.
        addVassal(h.game, 1, c.kind, c.nobleRow, c.nobleCol);
        setLand(h.game, c.row, c.col, 1, kClear);
        h.beginTurn(1);
        recruit(h, "4", c.row, c.col);
        EXPECT_EQ(h.game.occupantAt(c.row, c.col), occupantCode(1, kYeoman));
        EXPECT_EQ(h.text(23, 1, 38), messageRow("New yeoman swears fealty"));
    }
}

TEST(Recruit, TwoKnightsAYearThenNoMore) {
    Harness h = world();
    for (int col : {kCol + 1, kCol + 2, kCol + 3}) setLand(h.game, kRow, col, 1, kClear);
    h.beginTurn(1);
    recruit(h, "3");
    // The knight sworn a moment ago at (10, 11) stands beside this cell, and the command goes
    // through in the same turn.
    recruit(h, "3", kRow, kCol + 1);
    EXPECT_EQ(h.turn.nobleCommands, 2);
    // Two knights at 50 each have been taken from the 500 ducats the house began with.
    EXPECT_EQ(h.game.ducats[1], 400);

    const GameState before = h.game;
    // The third '3' is read from the menu and then refused, so the limit is tested when a knight
    // is chosen and not when the command starts.
    recruit(h, "3", kRow, kCol + 2);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Only 2 commands for nobles/year"));
    EXPECT_EQ(h.text(22), std::string(40, ' '));
    expectUnchanged(before, h.game);
    EXPECT_EQ(h.turn.nobleCommands, 2);

    // Other kinds are no noble commands.
    recruit(h, "5", kRow, kCol + 2);
    EXPECT_EQ(h.game.occupantAt(kRow, kCol + 2), occupantCode(1, kArcher));
}

// Keeps what row 22 shows each time the one-second pause starts.
struct RowAtPause final : Speaker {
    explicit RowAtPause(const Harness& harness) : h(harness) {}
    void tone(int hz, double ticks) override {
        tones.emplace_back(hz, ticks);
        // A pause makes two calls, one of 18 ticks and one of 1. Matching the longer one records
        // the row once per pause, while the refusal is still displayed and before the menu
        // overwrites it.
        if (hz == 32000 && ticks == 18) {
            shown.push_back(h.text(22, 1, 38));
            attrs.push_back(h.attr(22, 38));
        }
    }
    void tune(std::string_view) override {}
    // A reference, so the screen is read as it stands at the moment of the tone; the harness has
    // to outlive the speaker.
    const Harness& h;
    std::vector<std::pair<int, double>> tones;
    std::vector<std::string> shown;
    std::vector<uint8_t> attrs;
};

TEST(Recruit, TooFewDucatsPausesAndShowsTheMenuAgain) {
    Harness h = world(4);
    h.game.ducats[1] = 49;  // one short of a knight, enough for a yeoman
    h.beginTurn(1);
    h.pointAt(kRow, kCol);
    RowAtPause speaker(h);
    Platform io = h.with(h.keyboard, speaker);
    // This phase shares the harness's game, turn and keyboard but sends sound to the recording
    // speaker. The lambda below therefore uses it and ignores the phase that run passes in.
    Phase phase{h.game, h.turn, io};
    ASSERT_TRUE(h.run("37", [&](Phase&) { recruitVassal(phase); }));

    // Both refusals were shown for a second; the menu then waits for a third key.
    EXPECT_EQ(speaker.shown,
              (std::vector<std::string>(2, messageRow("Thou hast notte the ducats...."))));
    EXPECT_EQ(speaker.attrs, (std::vector<uint8_t>(2, attribute(kBlack, kBlue))));
    EXPECT_EQ(speaker.tones, (std::vector<std::pair<int, double>>{
                                 {32000, 18}, {32000, 1}, {32000, 18}, {32000, 1}}));
    EXPECT_EQ(h.text(22, 1, 38), messageRow(" 3  4  5  6  7"));
    EXPECT_EQ(h.text(24, 1, 38), messageRow("Who to add? (0 to cancel)"));
    // The knight at 50 counted although 49 ducats could not pay for him; the wizard at 60 was
    // refused as well but is no noble command.
    EXPECT_EQ(h.turn.nobleCommands, 1);

    // Another kind at the menu again.
    recruit(h, "34");
    EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(1, kYeoman));
    EXPECT_EQ(h.game.ducats[1], 39);
}

TEST(Recruit, AKnightThatCannotBePaidStillCountsAsANobleCommand) {
    Harness h = world();
    h.game.ducats[1] = 40;
    const GameState before = h.game;
    h.beginTurn(1);
    recruit(h, "30");
    EXPECT_EQ(h.turn.nobleCommands, 1);
    recruit(h, "30");
    EXPECT_EQ(h.turn.nobleCommands, 2);
    // With 40 ducats this knight is also too dear, yet the message is about the yearly limit, so
    // that limit is tested before the price. The command then ends without returning to the menu,
    // which is why no '0' follows.
    recruit(h, "3");
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Only 2 commands for nobles/year"));
    EXPECT_EQ(h.turn.nobleCommands, 2);
    expectUnchanged(before, h.game);
    // Two pauses of two tones each make 4; the refusal by the yearly limit adds none.
    EXPECT_EQ(h.tones().size(), 4U) << "one pause per unpaid knight";
}

TEST(Recruit, AFullTableChangesNothing) {
    Harness h = world();
    // The value lies past the last record, and no freed record is waiting, so neither source can
    // supply a place. Payment and drawing must not happen before a record has been found.
    h.game.nextUnusedSlot = 301;
    const GameState before = h.game;
    h.beginTurn(1);
    recruit(h, "4");
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Lists full.  No positions open...."));
    EXPECT_NE(h.ch(6, 6), kindGlyph[kYeoman]);
    expectUnchanged(before, h.game);
    EXPECT_EQ(h.text(22), std::string(40, ' '));
}

TEST(Recruit, AFreedRecordIsReusedCleanAndLinkedInPositionOrder) {
    Harness h = world();
    addVassal(h.game, 1, kYeoman, kRow, kCol + 1);
    addVassal(h.game, 1, kArcher, kRow - 1, kCol + 5);
    addVassal(h.game, 1, kArcher, kRow + 1, kCol);
    // Record 50 held a vassal of house 2 that has gone; its fields are stale.
    constexpr int kFreed = 50;
    // A reference into the harness's game, so the checks below see the table as the command leaves
    // it.
    VassalTable& t = h.game.vassals;
    t.kind[kFreed] = 0;
    t.house[kFreed] = 2;
    t.next[kFreed] = 7;
    t.prev[kFreed] = 9;
    t.orderRow[kFreed] = 3;
    t.orderCol[kFreed] = 4;
    t.orderDir[kFreed] = 6;
    h.game.freeSlotsLength = 2;
    // The stack of freed records is filled from index 1, so a count of 1 makes this entry the next
    // to be taken. It is preferred to nextUnusedSlot, which must stay as it was.
    h.game.freeSlots[1] = kFreed;
    h.game.freeSlotCount = 1;
    // Adding the yeoman's 10 would give 32770, more than a signed 16-bit number can hold, so the
    // strength must stop at 32767 and not wrap to a negative value.
    h.game.houseStrength[1] = 32760;
    const int unused = h.game.nextUnusedSlot;
    h.beginTurn(1);
    recruit(h, "4");

    EXPECT_EQ(h.game.freeSlotCount, 0);
    EXPECT_EQ(h.game.nextUnusedSlot, unused);
    EXPECT_EQ(t.house[kFreed], 1);
    EXPECT_EQ(t.kind[kFreed], kYeoman);
    EXPECT_EQ(t.orderRow[kFreed], -1);
    EXPECT_EQ(t.orderCol[kFreed], -1);
    EXPECT_EQ(t.orderDir[kFreed], 0);
    EXPECT_EQ(h.game.houseStrength[1], 32767);
    // Row comes before column in this order: (9, 16) precedes (10, 10) in spite of its larger
    // column. The recruit goes between two existing vassals, so links on both sides have to
    // change.
    EXPECT_EQ(listOf(h, 1), (std::vector<std::pair<int, int>>{{kRow - 1, kCol + 5},
                                                              {kRow, kCol - 1},
                                                              {kRow, kCol},
                                                              {kRow, kCol + 1},
                                                              {kRow + 1, kCol}}));
    // The neighbours' links must name record 50, and its stale links to 7 and 9 must be gone.
    EXPECT_EQ(t.next[t.prev[kFreed]], kFreed);
    EXPECT_EQ(t.prev[t.next[kFreed]], kFreed);
}

}  // namespace
}  // namespace seneschal::test
