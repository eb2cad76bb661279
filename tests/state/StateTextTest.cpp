/*
 * Tests the text form of a state in both directions: parseStateText builds a GameState and a
 * StateFileLayout from statements, grids and vassal lines, and printStateText writes them out
 * again. The parse helper bundles state, layout, error and result for the tests that expect
 * success. Round trips are judged by the bytes of encodeState, so a difference in any field of the
 * file counts, even one the grids cannot show. Refused texts are compared with their complete
 * message, line number included, and must leave the caller's state alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "state/NewWorld.h"
#include "state/RuleTables.h"
#include "state/StateText.h"

namespace seneschal::test {
namespace {

// Gives no mapRows or mapCols: the size comes from the terrain grid, 3 rows of 5. Each vassal
// stands on a cell the owners grid gives to its own house, as the parser demands. The vassal lines
// name no records, so numbers are assigned in the order of the lines.
constexpr std::string_view kExample = R"(# Two houses at war over a stream.
houseCount 2
difficulty 3
houseName 1 "Godfrey"
houseName 2 "Tancred"
ducats 300 250

terrain
.f~..
.f~^.
..~.C

owners
11.22
11.22
1..22

vassal 1 duke 0 0
vassal 1 knight 1 1 order 1 3 6
vassal 2 baron 1 4
)";

// game and layout mean something only when ok is true; otherwise error holds the reason.
struct Parsed {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    bool ok = false;
};

// Each call starts from a new state and an empty layout, so values not given in the text are the
// defaults and not leftovers.
Parsed parse(std::string_view text) {
    Parsed p;
    p.ok = parseStateText(text, *p.game, p.layout, p.error);
    return p;
}

// Walks through what kExample leads to, including values the text never states: the map size, the
// records, the links, the strength of the houses and the recruiting costs.
TEST(StateText, BuildsGridsVassalsAndDefaults) {
    const Parsed p = parse(kExample);
    ASSERT_TRUE(p.ok) << p.error;
    const GameState& g = *p.game;
    EXPECT_EQ(g.houseCount, 2);
    EXPECT_EQ(g.mapRows, 3);
    EXPECT_EQ(g.mapCols, 5);
    EXPECT_EQ(g.difficulty, 3);
    EXPECT_EQ(g.terrainAt(0, 1), kForest);
    EXPECT_EQ(g.terrainAt(1, 3), kMountain);
    EXPECT_EQ(g.terrainAt(2, 4), kCastle);
    EXPECT_EQ(g.terrainAt(2, 3), kClear);
    // Owners from the grid, kinds from the vassals.
    EXPECT_EQ(g.occupantAt(0, 0), 101);
    // A cell holds its owner times 100 plus the kind standing there: the knight of house 1 gives
    // 103, the baron of house 2 gives 202, land without a vassal 200, and a cell of nobody 0.
    EXPECT_EQ(g.occupantAt(1, 1), 103);
    EXPECT_EQ(g.occupantAt(1, 4), 202);
    EXPECT_EQ(g.occupantAt(0, 3), 200);
    EXPECT_EQ(g.occupantAt(2, 1), 0);
    // Records in the order of the lines, linked in position order.
    const VassalTable& t = g.vassals;
    // Records 1 and 2 are the list heads of the two houses, so the first vassal line gets record
    // 3. The list of house 1 runs 1, 3, 4 and ends with 0.
    EXPECT_EQ(t.next[1], 3);
    EXPECT_EQ(t.prev[3], 1);
    EXPECT_EQ(t.next[3], 4);
    EXPECT_EQ(t.prev[4], 3);
    EXPECT_EQ(t.next[4], 0);
    EXPECT_EQ(t.next[2], 5);
    EXPECT_EQ(t.prev[5], 2);
    EXPECT_EQ(t.next[5], 0);
    EXPECT_EQ(t.house[1], 1);
    EXPECT_EQ(t.house[2], 2);
    EXPECT_EQ(t.kind[4], kKnight);
    EXPECT_EQ(t.orderRow[4], 1);
    EXPECT_EQ(t.orderCol[4], 3);
    EXPECT_EQ(t.orderDir[4], 6);
    // A vassal without an order holds -1 for both target coordinates, since 0 would be a real row
    // or column.
    EXPECT_EQ(t.orderRow[3], -1);
    EXPECT_EQ(t.orderCol[3], -1);
    EXPECT_EQ(g.nextUnusedSlot, 6);
    // Equal to the costs of the vassals at the usual prices: a duke and a knight are 150 + 50, the
    // baron of house 2 is 100.
    EXPECT_EQ(g.houseStrength[1], 200);
    EXPECT_EQ(g.houseStrength[2], 100);
    EXPECT_EQ(g.ducats[1], 300);
    EXPECT_EQ(g.ducats[2], 250);
    EXPECT_EQ(g.houseControl[2], 1);
    EXPECT_EQ(g.standing[2], 2);
    EXPECT_EQ(g.recruitCost, kUsualRecruitCost);
    EXPECT_EQ(g.freeSlotsLength, 301);
    EXPECT_EQ(g.houseName[1].view(), "Godfrey");
}

// Lines come in mixed order, one with a fixed record and one with its kind as a number. With a
// single house the heads take only record 1, so the unnumbered lines get 2, 3 and 4 while the
// yeoman keeps 40. The list must still run by row and then by column.
TEST(StateText, ListsFollowPositionOrderWhateverTheOrderOfTheLines) {
    const Parsed p = parse(R"(houseCount 1
mapRows 4
mapCols 6
vassal 1 archer 3 0
vassal 1 yeoman 0 5 record 40
vassal 1 knight 0 2
vassal 1 5 2 1
)");
    ASSERT_TRUE(p.ok) << p.error;
    const VassalTable& t = p.game->vassals;
    std::vector<std::pair<int, int>> walk;
    for (int v = t.next[1]; v != 0; v = t.next[v]) walk.emplace_back(t.row[v], t.col[v]);
    EXPECT_EQ(walk, (std::vector<std::pair<int, int>>{{0, 2}, {0, 5}, {2, 1}, {3, 0}}));
    EXPECT_EQ(t.kind[40], kYeoman);
    EXPECT_EQ(t.kind[2], kArcher);
    EXPECT_EQ(t.kind[3], kKnight);
    // One past the highest record in use, here the 40 given by hand, even though 5 to 39 are free.
    EXPECT_EQ(p.game->nextUnusedSlot, 41);
    // No owners grid is given, so house 1 owns this cell through its vassal alone: 100 plus kind
    // 5.
    EXPECT_EQ(p.game->occupantAt(2, 1), 105);
}

// The dump of the example, line for line.
TEST(StateText, PrintsEveryFieldByName) {
    // Fixes the exact output. Values for houses stop at houseCount and the grids at the edge of
    // the map. Vassal lines name their records, so parsing the text again does not depend on
    // numbers being assigned the same way. No raw or order line appears, because the example has
    // neither.
    const Parsed p = parse(kExample);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(printStateText(*p.game, p.layout),
              R"(# A Seneschal state in the text form of seneschal-state (docs/state-format.md).
houseCount 2
mapRows 3
mapCols 5
difficulty 3
dispatchCount 0
nextUnusedSlot 6
freeSlotCount 0
freeSlotsLength 301
houseName 1 "Godfrey"
houseName 2 "Tancred"
houseControl 1 1
standing 1 2
ducats 300 250
houseStrength 200 100
fief 0 0
urbanHoldings 0 0
houseTotal 0 0
#           duke baron knight yeoman archer siege caravan wizard
recruitCost 150 100 50 10 20 40 30 60

terrain
.f~..
.f~^.
..~.C

owners
11.22
11.22
1..22

vassal 1 duke 0 0 record 3
vassal 1 knight 1 1 record 4 order 1 3 6
vassal 2 baron 1 4 record 5
)");
}

// States the grids and vassal lines cannot say; printing and parsing back
// gives the same file all the same.
const std::vector<std::pair<const char*, std::string_view>> kOddStates = {
    {"example", kExample},
    {"other phases", R"(houseCount 1
mapRows 2
mapCols 2
raw weather 1 3 -2 7 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
raw omens 2 "comet" "" "\x01\xFE\"\\"
raw empty 1
raw weather 1 9
order weather terrain occupant freeSlotCount freeSlots row col kind next prev orderRow
    orderCol house orderDir houseStrength ducats fief urbanHoldings houseTotal houseControl
    empty standing recruitCost nextUnusedSlot dispatchCount houseCount mapRows mapCols difficulty
    alliance houseName omens weather
)"},
    {"damaged", R"(houseCount 3
mapRows 3
mapCols 4
houseName 0 "Nobody"
houseName 3 "Quote\" and \\ and \xE9"
ducats[0] 5
ducats 1 -2 32767 0 0 9
houseStrength 1 2 3
recruitCost[0] 4
alliance 0 6 -1
alliance 2 3 1
freeSlots[0] 17
freeSlots 4 0 999
freeSlotCount 3
freeSlotsLength 40
nextUnusedSlot 301
dispatchCount 2
owners
1122
1.33
....

vassal 1 duke 0 0
vassal 2 knight 0 3 order 2 2 5
vassal 3 wizard 1 3
# A second vassal on the duke's cell, one in no list, one on another house's land.
record 20 row 0 col 0 kind 4 house 1 next 0 prev 4
record 21 row 2 col 2 kind 6 house 2
record 22 row 0 col 2 kind 1 house 1
record 4 next 20
# A head record with values, a record not in use that holds some, record 0.
record 1 kind 3 row 99 orderDir 7
record 200 row -5 house 9 orderRow 4
record 0 next 0 prev 2 col 1
cell 0 1 occupant 105
cell 2 1 terrain 12
cell 39 59 terrain -3
cell 10 0 occupant 777
)"},
};

// Covers two things per text: the reparsed state must encode to the same bytes, and printing it
// must give the same text again. The damaged state relies on record, cell and indexed lines for
// what the other statements cannot carry, such as two vassals on one cell, a terrain value of 12
// or a value far outside the 3 by 4 map. The printed text is added to a failure so the lost line
// can be found.
TEST(StateText, PrintingAndParsingBackGivesTheSameFile) {
    for (const auto& [what, text] : kOddStates) {
        const Parsed p = parse(text);
        ASSERT_TRUE(p.ok) << what << ": " << p.error;
        const std::string printed = printStateText(*p.game, p.layout);
        const Parsed again = parse(printed);
        ASSERT_TRUE(again.ok) << what << ": " << again.error << "\n" << printed;
        EXPECT_EQ(encodeState(*again.game, again.layout), encodeState(*p.game, p.layout))
            << what << "\n"
            << printed;
        EXPECT_EQ(printStateText(*again.game, again.layout), printed) << what;
    }
}

// Runs from one house on a single cell up to the limits of 6 houses and 40 rows by 60 columns.
// Worlds are printed with an empty layout, and their text must parse back to the file that
// encodeState writes with an empty layout.
TEST(StateText, NewWorldsPrintAndParseBackExactly) {
    for (const auto& [houses, rows, cols] : {std::tuple{1, 1, 1}, {3, 3, 5}, {6, 40, 60}}) {
        auto game = std::make_unique<GameState>();
        makeNewWorld({7, houses, rows, cols, 3}, *game);
        const std::string printed = printStateText(*game, {});
        const Parsed p = parse(printed);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(encodeState(*p.game, p.layout), encodeState(*game, {})) << houses;
        // A sound world needs no raw lines.
        EXPECT_EQ(printed.find("\nrecord "), std::string::npos) << printed;
        // The leading newline limits the search to the start of a line. It matters most for the
        // word "record", which ordinary vassal lines contain as well.
        EXPECT_EQ(printed.find("\ncell "), std::string::npos) << printed;
    }
}

TEST(StateText, RefusesBadTextWithItsLine) {
    const std::string head = "houseCount 2\nmapRows 3\nmapCols 5\n";  // line 4 comes next
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mapRows 3\nmapCols 5\n", "line 1: houseCount is missing"},
        {"houseCount 2\n",
         "line 1: the map's size is missing: give mapRows and mapCols, or a terrain grid"},
        {head + "houseCount 3\n", "line 4: houseCount is given twice (first on line 1)"},
        {"houseCount 7\nmapRows 3\nmapCols 5\n", "line 1: houseCount: 7 is beyond 1..6"},
        {"houseCount 2\nmapRows 41\nmapCols 5\n", "line 2: mapRows: 41 is beyond 1..40"},
        {"houseCount 2\nmapRows 4\nterrain\n.....\n",
         "line 2: mapRows 4, but the terrain grid has 1 row"},
        {head + "difficulty two\n", "line 4: difficulty: \"two\" is not a number"},
        {head + "difficulty 40000\n", "line 4: difficulty: 40000 is beyond -32768..32767"},
        {head + "difficulty 1 2\n", "line 4: difficulty takes one value"},
        {head + "weather 3\n", "line 4: \"weather\" is not a word of the text form"},
        {head + "terrain 3\n", "line 4: terrain begins a grid: its rows follow on the next lines"},
        {head + "owners\n.....\n", "line 4: the owners grid has 1 row; the map has 3"},
        {"houseCount 1\nterrain\n" + std::string(61, '.') + "\n",
         "line 2: the terrain grid has 1 row of 61 cells; a map has at most 40 rows of 60"},
        {"houseCount 1\nmapCols 2\nterrain\n...\n",
         "line 2: mapCols 2, but the terrain grid has 3 columns"},
        {head + "terrain\n.....\n.f..\n.....\n",
         "line 6: this terrain row has 4 cells; the map has 5 columns"},
        {head + "terrain\n.....\n.fX..\n.....\n",
         "line 6: 'X' is no terrain character (.f~^m*\"#_vtC)"},
        {head + "owners\n.....\n..7..\n.....\n",
         "line 6: '7' is no owner: . or 0 for nobody, 1..6 for a house"},
        {head + "ducats 1 2 3 4 5 6 7\n",
         "line 4: ducats has entries 0..6; 7 values from entry 1 do not fit"},
        {head + "ducats[x] 1\n", "line 4: \"ducats[x]\" is not a field with an entry number"},
        {head + "difficulty[0] 1\n",
         "line 4: \"difficulty[0]\" is not a field with an entry number"},
        {head + "freeSlotsLength 3\nfreeSlots 1 2 3\n",
         "line 5: freeSlots entry 3 lies beyond the freeSlotsLength of 3"},
        {head + "houseName 1 Godfrey\n",
         "line 4: houseName takes a house number and a name in double quotes"},
        {head + "houseName 1 \"Godfrey\n", "line 4: a text has no closing double quote"},
        {head + "houseName 1 \"G\\odfrey\"\n",
         "line 4: a backslash in a text stands before \", \\ or xHH"},
        {head + "alliance 1 7 1\n", "line 4: alliance: 7 is beyond 0..6"},
        {head + "vassal 3 duke 0 0\n", "line 4: vassal: 3 is beyond 1..2"},
        {head + "vassal 1 king 0 0\n",
         "line 4: \"king\" is no kind: duke, baron, knight, yeoman, archer, siege, caravan, wizard "
         "or 1..8"},
        {head + "vassal 1 duke 3 0\n", "line 4: vassal: 3 is beyond 0..2"},
        {head + "vassal 1 duke 0\n", "line 4: vassal takes a house, a kind, a row and a column"},
        {head + "vassal 1 duke 0 0 orders 1 1 1\n",
         "line 4: \"orders\" after a vassal: only \"order ROW COL DIR\" and \"record N\" may "
         "follow"},
        {head + "vassal 1 duke 0 0 record 2\n", "line 4: vassal: 2 is beyond 3..300"},
        {head + "vassal 1 duke 0 0\nvassal 2 duke 0 0\n",
         "line 5: cell (0, 0) already holds the vassal of line 4"},
        {head + "vassal 1 duke 0 0 record 9\nvassal 2 duke 1 0 record 9\n",
         "line 5: record 9 is already the vassal of line 4"},
        {head + "owners\n..2..\n.....\n.....\n\nvassal 1 duke 0 2\n",
         "line 9: cell (0, 2) is land of house 2 in the owners grid, not of house 1"},
        {head + "record 301 kind 1\n", "line 4: record: 301 is beyond 0..300"},
        {head + "record 5 colour 1\n",
         "line 4: \"colour\" is no record field: row, col, kind, next, prev, orderRow, orderCol, "
         "house, orderDir"},
        {head + "record 5 kind\n",
         "line 4: record takes a record number and pairs of a field and a value"},
        {head + "cell 40 0 terrain 1\n", "line 4: cell: 40 is beyond 0..39"},
        {head + "cell 0 0 height 1\n", "line 4: \"height\" is no layer: terrain or occupant"},
        {head + "raw ducats 1 5\n", "line 4: ducats is a field of this phase, not a raw one"},
        {head + "raw bad-name 1 5\n",
         "line 4: \"bad-name\" is no field name: 1..32 of A-Z, a-z, 0-9 and _"},
        {head + "raw omens 3 5\n", "line 4: raw: 3 is beyond 1..2"},
        {head + "raw omens 2 comet\n",
         "line 4: the texts of a type 2 field stand in double quotes"},
        {head + "order terrain\n", "line 4: occupant is missing from the order"},
        {head + "order weather\n",
         "line 4: weather is neither a field of this phase nor a raw field given"},
        {"  houseCount 2\n",
         "line 1: an indented line continues the statement above it, and there is none"},
        {head + "terrain\n\n", "line 4: the grid has no rows"},
    };
    for (const auto& [text, message] : cases) {
        auto game = std::make_unique<GameState>();
        // A mark set before parsing: a parser that filled the caller's state while still reading
        // would overwrite it before finding the mistake.
        game->ducats[1] = 11;
        StateFileLayout layout;
        std::string error;
        EXPECT_FALSE(parseStateText(text, *game, layout, error)) << text;
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(game->ducats[1], 11) << "a refused text changes nothing";
    }
}

// The indented 200 belongs to the ducats line above and so becomes entry 2. A # starts a comment
// at the beginning of a line or after a statement, but inside double quotes it is part of the
// text.
TEST(StateText, IndentedLinesContinueAStatementAndCommentsAreSkipped) {
    const Parsed p = parse(R"(houseCount 2   # two houses
mapRows 1
mapCols 3
# the treasuries
ducats 100
    200
raw notes 2 "a #1"
)");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.game->ducats[1], 100);
    EXPECT_EQ(p.game->ducats[2], 200);
    // With no order statement, a raw field comes after the fields of this phase.
    EXPECT_EQ(p.layout.fields.back().name, "notes");
    // Raw texts are kept in the form the file uses: a length byte of 4, then the four characters.
    EXPECT_EQ(p.layout.fields.back().data, (std::vector<uint8_t>{4, 'a', ' ', '#', '1'}));
}

}  // namespace
}  // namespace seneschal::test
