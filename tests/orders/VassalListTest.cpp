/*
 * Tests the calls that find, hand out and link vassal records, which live in fixed arrays and
 * refer to each other by number. A house's list starts at the record numbered like the house, runs
 * through next and prev, and ends at link 0, so 0 also serves as the answer for no record. A test
 * builds a game state, damages it where needed, gives it to a Harness and makes the call inside
 * run with scripted keys. It then checks the returned number, the state in h.game and the messages
 * on screen rows 23 and 24.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "orders/VassalList.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// House h's list as the next links give it (at most a table's worth), after
// checking that every back link agrees.
std::vector<int> members(const GameState& g, int house) {
    std::vector<int> list;
    // The first member's back link names the house record itself, so the house counts as the
    // record before it.
    int before = house;
    // The size limit ends the walk when damaged links form a ring; without it the test would hang.
    // A house without vassals has next 0 and gives an empty list.
    for (int v = g.vassals.next[house]; v != 0 && list.size() < static_cast<size_t>(kRecords);
         v = g.vassals.next[v]) {
        EXPECT_EQ(g.vassals.prev[v], before) << "back link of " << v;
        list.push_back(v);
        before = v;
    }
    return list;
}

// Numbers as the game writes them: a sign place, the digits, one blank.
std::string numberFormat(std::initializer_list<int> values) {
    std::string out;
    char buf[16];
    for (int v : values) {
        // A minus takes the sign place, so {-4, 1} gives "-4  1 " and {0, 1} gives " 0  1 ".
        std::snprintf(buf, sizeof buf, v < 0 ? "%d " : " %d ", v);
        out.append(buf);
    }
    return out;
}

// The width must be at least the length of s: a negative difference cast to size_t becomes a huge
// count.
std::string padded(std::string s, int width) {
    return s + std::string(static_cast<size_t>(width - static_cast<int>(s.size())), ' ');
}

// A record for a new vassal of house at (row, col), not yet linked.
int newRecord(GameState& g, int house, int row, int col) {
    // Takes the number straight from the never-used range, past the stack of freed slots, and
    // leaves next and prev for linkVassal to set.
    const int s = g.nextUnusedSlot++;
    g.vassals.row[s] = static_cast<int16_t>(row);
    g.vassals.col[s] = static_cast<int16_t>(col);
    g.vassals.house[s] = static_cast<int16_t>(house);
    g.vassals.kind[s] = kYeoman;
    return s;
}

TEST(Findwho, FindsTheHousesVassalOnTheCell) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kKnight, 3, 4);
    // Shares its row with the vassal added before it, so a match on the row alone would return the
    // wrong record.
    const int b = addVassal(g, 1, kYeoman, 3, 9);
    addVassal(g, 1, kDuke, 7, 1);
    Harness h(g);
    EXPECT_FALSE(h.run("", [&](Phase& p) { EXPECT_EQ(findwho(p, 1, 3, 9), b); }));
    EXPECT_EQ(h.text(23), std::string(40, ' '));
}

TEST(Findwho, ReportsADamagedListAndWaitsForAKey) {
    GameState g = makeGame(40, 60, 2);
    const int a = addVassal(g, 1, kKnight, 3, 4);
    const int b = addVassal(g, 1, kYeoman, 5, 5);
    addVassal(g, 2, kArcher, 8, 8);  // listed under the other house

    Harness plain(g);
    int found = -1;
    // The walk passes (3, 4) and (5, 5) and runs into link 0; the report then shows that link and
    // the house, 0 and 1.
    EXPECT_FALSE(plain.run("k", [&](Phase& p) { found = findwho(p, 1, 8, 8); }));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(plain.keyboard.keysRead(), 1U);
    EXPECT_EQ(plain.text(23), padded("Linked list prob in findwho 0  1 ", 40));

    // A loop ends on a member; a link beyond the table ends on that link.
    GameState looping = g;
    // The ring a, b, a has no end mark, so the search has to stop by some other rule than meeting
    // 0.
    looping.vassals.next[b] = static_cast<int16_t>(a);
    GameState broken = g;
    broken.vassals.next[b] = 999;
    GameState negative = g;
    negative.vassals.next[a] = -4;
    for (const auto& [state, text] :
         {std::pair{looping, std::string("Linked list prob in findwho")},
          {broken, std::string("Linked list prob in findwho 999  1 ")},
          {negative, std::string("Linked list prob in findwho-4  1 ")}}) {
        Harness h(state);
        h.display.setColours(kLightBlue, kBlack);
        EXPECT_FALSE(h.run("k", [&](Phase& p) { found = findwho(p, 1, 8, 8); }));
        EXPECT_EQ(found, 0);
        EXPECT_EQ(h.keyboard.keysRead(), 1U);
        // The text expected for the ring has no numbers, as the member it stops on is left open,
        // so the comparison covers just the leading columns.
        EXPECT_EQ(h.text(23, 1, static_cast<int>(text.size())), text);
        EXPECT_EQ(h.attr(23, 1), attribute(kLightBlue, kBlack));
        // The rest of the row is not blanked.
        EXPECT_EQ(h.attr(23, 39), attribute(kLightGrey, kBlack));
    }
}

TEST(AllocateVassalSlot, PopsTheFreeStackDroppingEntriesThatAreNoVassalRecords) {
    GameState g = makeGame(40, 60, 2);
    g.nextUnusedSlot = 20;
    g.freeSlotsLength = 8;
    // Bottom to top: a good entry, then 0, a head record, one beyond the table, a negative one.
    const int16_t stack[] = {0, 11, 0, 2, 301, -3};
    // Index 0 is no entry: with a count of 5 the top is index 5. Popping drops -3, 301, 2 and 0 in
    // turn and returns 11, which leaves the count at 0.
    for (int i = 0; i < 6; ++i) g.freeSlots[i] = stack[i];
    g.freeSlotCount = 5;
    Harness h(g);
    int s = -1;
    h.run("", [&](Phase& p) { s = allocateVassalSlot(p); });
    EXPECT_EQ(s, 11);
    EXPECT_EQ(h.game.freeSlotCount, 0);
    // The stack supplied the slot, so the never-used range must not move.
    EXPECT_EQ(h.game.nextUnusedSlot, 20);
    EXPECT_EQ(h.text(23), padded("World too crowded. Try again later.", 40));

    // Only bad entries: each dropped, then the never-used range.
    h.game.freeSlots[1] = 1;
    h.game.freeSlotCount = 1;
    h.run("", [&](Phase& p) { s = allocateVassalSlot(p); });
    EXPECT_EQ(s, 20);
    EXPECT_EQ(h.game.freeSlotCount, 0);
    EXPECT_EQ(h.game.nextUnusedSlot, 21);
}

TEST(AllocateVassalSlot, TheLastRecordThenListsFull) {
    GameState g = makeGame(40, 60, 2);
    // 300 is the last record: the first call takes it and moves the counter to 301, and the second
    // refuses with 0 and leaves the counter there.
    g.nextUnusedSlot = 300;
    Harness h(g);
    h.display.setColours(kBlack, kGreen);
    int s = -1;
    h.run("", [&](Phase& p) { s = allocateVassalSlot(p); });
    EXPECT_EQ(s, 300);
    EXPECT_EQ(h.game.nextUnusedSlot, 301);
    EXPECT_EQ(h.text(23), std::string(40, ' '));
    h.run("", [&](Phase& p) { s = allocateVassalSlot(p); });
    EXPECT_EQ(s, 0);
    EXPECT_EQ(h.game.nextUnusedSlot, 301);
    EXPECT_EQ(h.text(23, 1, 38), padded("Lists full.  No positions open....", 38));
    // The message fills the row in the current colours up to column 38; column 39 keeps its old
    // attribute.
    EXPECT_EQ(h.attr(23, 38), attribute(kBlack, kGreen));
    EXPECT_EQ(h.attr(23, 39), attribute(kLightGrey, kBlack));
}

TEST(AllocateVassalSlot, ADamagedCounterHandsOutNoHeadRecord) {
    // With two houses, 1 and 2 are head records, 0 is the end mark, and -5 and 400 lie outside the
    // table. The counter must also stay as it was found.
    for (int next : {0, 1, 2, -5, 400}) {
        GameState g = makeGame(40, 60, 2);
        g.nextUnusedSlot = static_cast<int16_t>(next);
        Harness h(g);
        int s = -1;
        h.run("", [&](Phase& p) { s = allocateVassalSlot(p); });
        EXPECT_EQ(s, 0) << next;
        EXPECT_EQ(h.game.nextUnusedSlot, next);
        EXPECT_EQ(h.text(23, 1, 34), "Lists full.  No positions open....") << next;
    }
    // A count beyond the entries the stack holds is not followed.
    GameState g = makeGame(40, 60, 2);
    g.freeSlotsLength = 4;
    g.freeSlotCount = 9;
    // Slot 50 would be a usable number, but entry 9 lies past the length of 4. The call returns 3
    // instead, the first record after the two heads.
    g.freeSlots[9] = 50;
    Harness h(g);
    int s = -1;
    h.run("", [&](Phase& p) { s = allocateVassalSlot(p); });
    EXPECT_EQ(s, 3);
}

TEST(LinkVassal, KeepsTheListInPositionOrder) {
    // Members at (3, 4), (5, 2), (5, 9), (8, 0); where each new position lands.
    struct Case {
        int row, col;
        size_t place;
    } const cases[] = {
        {0, 50, 0},  // before every member: the new first one
        {3, 3, 0},   // same row, smaller column
        {3, 4, 0},   // the same position goes before the member there
        {5, 5, 2},   // between two members of one row
        {5, 9, 2},   //
        {6, 0, 3},   // a row between
        {8, 1, 4},   // after every member: appended
        {39, 0, 4},
    };
    for (const Case& c : cases) {
        GameState g = makeGame(40, 60, 2);
        addVassal(g, 1, kKnight, 5, 9);
        addVassal(g, 1, kKnight, 3, 4);
        addVassal(g, 1, kKnight, 8, 0);
        addVassal(g, 1, kKnight, 5, 2);
        // A vassal of the other house on a tested cell shows that the place is looked for in house
        // 1's list alone.
        addVassal(g, 2, kKnight, 5, 5);
        std::vector<int> want = members(g, 1);
        const std::vector<int> other = members(g, 2);
        const int s = newRecord(g, 1, c.row, c.col);
        // The expected order is the list before the call with s put in at the stated place: (5, 5)
        // goes between (5, 2) and (5, 9), at index 2.
        want.insert(want.begin() + static_cast<std::ptrdiff_t>(c.place), s);
        Harness h(g);
        h.run("", [&](Phase& p) { linkVassal(p, 1, s); });
        EXPECT_EQ(members(h.game, 1), want) << c.row << "," << c.col;
        EXPECT_EQ(members(h.game, 2), other);
        EXPECT_EQ(h.text(23), std::string(40, ' '));
        // A new first member hangs on the head record, so both links between record 1 and s have
        // to be written.
        if (c.place == 0) {
            EXPECT_EQ(h.game.vassals.next[1], s);
            EXPECT_EQ(h.game.vassals.prev[s], 1);
        }
        if (c.place == 4) {
            EXPECT_EQ(h.game.vassals.next[s], 0);
        }
    }
}

TEST(LinkVassal, ReportsADamagedListAndLeavesTheLinksAlone) {
    struct Case {
        const char* what;
        // Lambdas that capture nothing convert to this plain function pointer, so a case gets its
        // records through the arguments.
        void (*damage)(GameState&, int a, int b, int s);
        int neighbour;  // 0: a, 1: b, 2: s, -1: wherever the walk gave up
    } const cases[] = {
        {"a neighbour of another house",
         [](GameState& g, int, int b, int) { g.vassals.house[b] = 2; }, 1},
        {"the new record already in the list",
         [](GameState& g, int, int b, int s) {
             g.vassals.next[b] = static_cast<int16_t>(s);
             g.vassals.prev[s] = static_cast<int16_t>(b);
         },
         2},
        {"a list that loops before the new place",
         [](GameState& g, int a, int b, int) { g.vassals.next[b] = static_cast<int16_t>(a); }, -1},
        {"a back link that disagrees with the walk",
         [](GameState& g, int, int b, int) { g.vassals.prev[b] = 2; }, 1},
    };
    for (const Case& c : cases) {
        GameState g = makeGame(40, 60, 2);
        const int a = addVassal(g, 1, kKnight, 2, 2);
        const int b = addVassal(g, 1, kKnight, 6, 6);
        // Row 4 puts s between a at row 2 and b at row 6, which makes b the neighbour to check.
        // Row 9 sends the walk past b, where it meets s itself or goes round the ring.
        const int s = newRecord(g, 1, c.neighbour == 1 ? 4 : 9, 9);
        c.damage(g, a, b, s);
        // Copied after the damage, so the comparison below shows what linkVassal itself changed.
        const VassalTable before = g.vassals;
        Harness h(g);
        h.run("", [&](Phase& p) { linkVassal(p, 1, s); });
        EXPECT_EQ(h.text(23), padded("Potential ll problem...", 40)) << c.what;
        if (c.neighbour < 0) {
            // Where the walk stops in a ring is left open, so just the first number, the new
            // record, is compared.
            EXPECT_EQ(h.text(24, 1, 3), numberFormat({s})) << c.what;
        } else {
            const int v = c.neighbour == 0 ? a : c.neighbour == 1 ? b : s;
            // The row gives the new record, the neighbour, the wanted house and the neighbour's
            // house. If s were 5 and b 4, with b moved to house 2, it would begin " 5  4  1  2 ".
            const std::string numbers = numberFormat({s, v, 1, h.game.vassals.house[v]});
            EXPECT_EQ(h.text(24), padded(numbers, 40)) << c.what;
        }
        // The neighbours have to be checked before the first link is written, or a refused call
        // would leave the list half changed.
        EXPECT_EQ(h.game.vassals.next, before.next) << c.what;
        EXPECT_EQ(h.game.vassals.prev, before.prev) << c.what;
    }
}

}  // namespace
}  // namespace seneschal::test
