#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontend/headless/HeadlessSpeaker.h"
#include "reports/Elevation.h"
#include "screen/MapView.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr int kCandidateRow = 10;
constexpr int kCandidateCol = 10;

struct Nobles {
    int dukes = 0;
    int barons = 0;   // the candidate among them when it is a baron
    int knights = 0;  // the candidate among them when it is a knight
};

// House 1 with the candidate first in its list, so that the turn starts with
// the cursor on it (screen row 6, column 6), and the other nobles further down.
GameState noblesOfHouse1(int candidateKind, Nobles n) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, candidateKind, kCandidateRow, kCandidateCol);
    int placed = 0;
    auto place = [&](int kind, int count) {
        for (int i = 0; i < count; ++i, ++placed)
            addVassal(g, 1, kind, 20 + placed / 10, placed % 10);
    };
    place(kDuke, n.dukes);
    place(kBaron, n.barons - (candidateKind == kBaron ? 1 : 0));
    place(kKnight, n.knights - (candidateKind == kKnight ? 1 : 0));
    return g;
}

// The turn as the command loop has it when E is pressed: the map drawn, the
// colours black on the house colour.
void startTurn(Harness& h) {
    h.beginTurn(1);
    drawMap(h.phase);
}

// What an elevation must leave as it was when it is refused.
struct Snapshot {
    int kind, occupant, ducats, strength, commands;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Harness& h, int v) {
    return {h.game.vassals.kind[v], h.game.occupantAt(kCandidateRow, kCandidateCol),
            h.game.ducats[1], h.game.houseStrength[1], h.turn.nobleCommands};
}

TEST(Elevation, TheRuleOfRanks) {
    struct Case {
        int kind;
        Nobles nobles;
        int row;                // where the answer stands
        std::string_view text;  // the answer
    };
    for (const Case& c : {
             Case{kKnight, {0, 0, 3}, 23, "All hail the new baron"},
             Case{kKnight, {0, 0, 2}, 22, "Need 1 more knights"},
             Case{kKnight, {0, 1, 4}, 22, "Need 1 more knights"},
             Case{kKnight, {0, 1, 5}, 23, "All hail the new baron"},
             Case{kKnight, {0, 2, 6}, 22, "Need 1 more knights"},
             Case{kKnight, {0, 2, 7}, 23, "All hail the new baron"},
             Case{kKnight, {0, 0, 1}, 22, "Need 2 more knights"},
             // No knight rises beside three barons, however many knights there are;
             // the count asked for goes to 0 and below.
             Case{kKnight, {0, 3, 7}, 22, "Need 2 more knights"},
             Case{kKnight, {0, 3, 9}, 22, "Need 0 more knights"},
             Case{kKnight, {0, 3, 12}, 22, "Need-3 more knights"},
             // A duke stands in the way of a baron only.
             Case{kKnight, {1, 0, 3}, 23, "All hail the new baron"},
             Case{kBaron, {0, 3, 6}, 23, "All hail the new duke"},
             Case{kBaron, {0, 2, 4}, 22, "Need 1 more barons 2 knights"},
             Case{kBaron, {0, 3, 5}, 22, "Need 0 more barons 1 knights"},
             Case{kBaron, {1, 3, 6}, 23, "You already have a duke"},
             Case{kBaron, {1, 0, 0}, 23, "You already have a duke"},
         }) {
        Harness h(noblesOfHouse1(c.kind, c.nobles));
        startTurn(h);
        const int v = h.turn.currentVassal;
        const Snapshot before = snapshot(h, v);
        EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
        EXPECT_EQ(h.text(c.row, 1, 38), messageRow(c.text)) << c.text;
        for (int col = 1; col <= 38; ++col) {
            EXPECT_EQ(h.attr(c.row, col), attribute(kBlack, kBlue)) << c.text << " " << col;
        }
        const bool risen = c.text.starts_with("All hail");
        EXPECT_EQ(h.game.vassals.kind[v], risen ? c.kind - 1 : c.kind) << c.text;
        if (!risen) {
            EXPECT_EQ(snapshot(h, v), before) << c.text;
        }
    }
}

TEST(Elevation, OnlyAKnightOrABaronRises) {
    for (int kind : {kNoVassal, kDuke, kYeoman, kArcher, kWizard}) {
        GameState g = makeGame(40, 60, 2);
        const int first = addVassal(g, 1, kKnight, 5, 5);
        for (int i = 0; i < 4; ++i) addVassal(g, 1, kKnight, 6, i);
        if (kind != kNoVassal) addVassal(g, 1, kind, kCandidateRow, kCandidateCol);
        Harness h(g);
        h.beginTurn(1);
        h.turn.cursorMapRow = kCandidateRow;
        h.turn.cursorMapCol = kCandidateCol;
        EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
        EXPECT_EQ(h.text(23, 1, 38), messageRow("Must be knight or baron to elevate")) << kind;
        EXPECT_EQ(h.game.vassals.kind[first], kKnight);
        EXPECT_EQ(h.game.ducats[1], 500);
    }
}

TEST(Elevation, TheTreasuryMustHoldThePrice) {
    for (int ducats : {99, 100}) {
        Harness h(noblesOfHouse1(kKnight, {0, 0, 3}));
        startTurn(h);
        h.game.ducats[1] = static_cast<int16_t>(ducats);
        const int v = h.turn.currentVassal;
        EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
        if (ducats == 99) {
            EXPECT_EQ(h.text(23, 1, 38), messageRow("You need 100 ducats"));
            EXPECT_EQ(h.game.vassals.kind[v], kKnight);
            EXPECT_EQ(h.game.ducats[1], 99);
        } else {
            EXPECT_EQ(h.game.vassals.kind[v], kBaron);
            EXPECT_EQ(h.game.ducats[1], 0);
        }
    }
}

TEST(Elevation, ASuccessChangesRankMapTreasuryAndStrength) {
    Harness h(noblesOfHouse1(kBaron, {0, 3, 6}));
    startTurn(h);
    const int v = h.turn.currentVassal;
    const int strength = h.game.houseStrength[1];
    EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
    EXPECT_EQ(h.game.vassals.kind[v], kDuke);
    EXPECT_EQ(h.game.occupantAt(kCandidateRow, kCandidateCol), occupantCode(1, kDuke));
    EXPECT_EQ(h.game.ducats[1], 500 - 150);
    EXPECT_EQ(h.game.houseStrength[1], strength - 100 + 150);
    EXPECT_EQ(h.turn.nobleCommands, 1);
    // Its record keeps its place, its cell and its orders.
    EXPECT_EQ(h.game.vassals.next[1], v);
    EXPECT_EQ(h.game.vassals.row[v], kCandidateRow);
    EXPECT_EQ(h.game.vassals.orderRow[v], -1);
    // The map view shows the new rank at the cursor at once.
    EXPECT_EQ(h.ch(6, 6), kindGlyph[kDuke]);
    EXPECT_EQ(h.attr(6, 6), attribute(kLightBlue, kBlack));
    ASSERT_EQ(h.speaker.sounds.size(), 1U);
    EXPECT_TRUE(h.speaker.sounds[0].isTune);
    EXPECT_EQ(h.speaker.sounds[0].tune, "o3 l16 f8gfag ba o4c");
}

TEST(Elevation, TheFanfarePlaysBeforeTheTreasuryIsCharged) {
    Harness h(noblesOfHouse1(kKnight, {0, 0, 3}));
    startTurn(h);
    const int v = h.turn.currentVassal;
    const int strength = h.game.houseStrength[1];
    struct Witness final : Speaker {
        Harness& h;
        int v;
        explicit Witness(Harness& harness, int record) : h(harness), v(record) {}
        void tone(int, double) override { ADD_FAILURE() << "no tone is made"; }
        void tune(std::string_view) override {
            heard = true;
            EXPECT_EQ(h.game.vassals.kind[v], kBaron);
            EXPECT_EQ(h.game.occupantAt(kCandidateRow, kCandidateCol), occupantCode(1, kBaron));
            EXPECT_EQ(h.text(23, 1, 22), "All hail the new baron");
            EXPECT_EQ(h.turn.nobleCommands, 1);
            EXPECT_EQ(h.ch(6, 6), kindGlyph[kBaron]);
            EXPECT_EQ(h.game.ducats[1], 500);
            EXPECT_EQ(h.game.houseStrength[1], before);
        }
        bool heard = false;
        int before = 0;
    } witness(h, v);
    witness.before = strength;
    Platform io = h.with(h.keyboard, witness);
    Phase phase{h.game, h.turn, io};
    elevateVassal(phase);
    EXPECT_TRUE(witness.heard);
    EXPECT_EQ(h.game.ducats[1], 400);
    EXPECT_EQ(h.game.houseStrength[1], strength + 50);
}

TEST(Elevation, TheHeadlessLogRecordsTheFanfareAsATune) {
    Harness h(noblesOfHouse1(kKnight, {0, 0, 3}));
    startTurn(h);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ScreenLog log(out);
    HeadlessSpeaker speaker(log);
    Platform io = h.with(h.keyboard, speaker);
    Phase phase{h.game, h.turn, io};
    elevateVassal(phase);
    std::rewind(out);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    std::fclose(out);
    EXPECT_STREQ(line, "~ tune o3 l16 f8gfag ba o4c\n");
}

TEST(Elevation, TwoNobleCommandsAYear) {
    // Seven knights: two may rise in a turn, the third is refused before
    // anything else is looked at.
    GameState g = makeGame(40, 60, 2);
    int knights[7];
    for (int i = 0; i < 7; ++i) knights[i] = addVassal(g, 1, kKnight, 3, 2 * i);
    Harness h(g);
    h.beginTurn(1);
    for (int i = 0; i < 3; ++i) {
        h.turn.cursorMapRow = 3;
        h.turn.cursorMapCol = static_cast<int16_t>(2 * i);
        EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
    }
    EXPECT_EQ(h.game.vassals.kind[knights[0]], kBaron);
    EXPECT_EQ(h.game.vassals.kind[knights[1]], kBaron);
    EXPECT_EQ(h.game.vassals.kind[knights[2]], kKnight);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Only 2 commands for nobles/year"));
    EXPECT_EQ(h.game.ducats[1], 300);
    // Spent on a knight recruit as well: refused even on an empty cell.
    h.turn.nobleCommands = 2;
    h.turn.cursorMapRow = 30;
    EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Only 2 commands for nobles/year"));
}

TEST(Elevation, AnotherHousesKnightIsFoundMissingAndNothingChanges) {
    GameState g = makeGame(40, 60, 2);
    for (int i = 0; i < 3; ++i) addVassal(g, 1, kKnight, 3, i);
    const int foreign = addVassal(g, 2, kKnight, kCandidateRow, kCandidateCol);
    Harness h(g);
    h.beginTurn(1);
    h.turn.cursorMapRow = kCandidateRow;
    h.turn.cursorMapCol = kCandidateCol;
    const GameState before = h.game;
    EXPECT_FALSE(h.run("k", [](Phase& p) { elevateVassal(p); }));
    EXPECT_EQ(h.keyboard.keysRead(), 1U);
    EXPECT_EQ(h.text(23, 1, 33), "Linked list prob in findwho 0  1 ");
    EXPECT_EQ(h.game.vassals.kind[foreign], kKnight);
    EXPECT_EQ(h.game.occupant, before.occupant);
    EXPECT_EQ(h.game.ducats, before.ducats);
    EXPECT_EQ(h.game.houseStrength, before.houseStrength);
    EXPECT_EQ(h.turn.nobleCommands, 0);
    EXPECT_TRUE(h.speaker.sounds.empty());
}

// A damaged table whose record of the candidate holds another kind than its
// cell shows: the price and the rule of ranks go by the cell, the new rank is
// the record's own one step up, written on the record's cell; a record with no
// rank above it changes nothing.
TEST(Elevation, TheRecordsKindRisesWhereTheCellDisagrees) {
    struct Case {
        int cellKind;
        int recordKind;
        Nobles nobles;  // as the records have them, the candidate counted by its record
        int risen;      // 0: nothing changes
        int price;      // the rank the cell shows, one step up
    };
    for (const Case& c : {
             Case{kKnight, kBaron, {0, 1, 5}, kDuke, 100},
             Case{kBaron, kKnight, {0, 3, 9}, kBaron, 150},
             Case{kKnight, kYeoman, {0, 0, 3}, kKnight, 100},
             Case{kKnight, kDuke, {1, 0, 3}, 0, 0},
             Case{kKnight, kNoVassal, {0, 0, 3}, 0, 0},
         }) {
        GameState g = noblesOfHouse1(c.cellKind, {});
        int placed = 0;
        for (const auto& [kind, count] :
             {std::pair{kDuke, c.nobles.dukes}, std::pair{kBaron, c.nobles.barons},
              std::pair{kKnight, c.nobles.knights}}) {
            const int others = count - (kind == c.recordKind ? 1 : 0);
            for (int i = 0; i < others; ++i, ++placed) addVassal(g, 1, kind, 20, placed);
        }
        Harness h(g);
        startTurn(h);
        const int v = h.turn.currentVassal;
        ASSERT_EQ(h.game.vassals.row[v], kCandidateRow);
        h.game.vassals.kind[v] = static_cast<int16_t>(c.recordKind);
        const Snapshot before = snapshot(h, v);
        const std::string label = std::to_string(c.cellKind) + "/" + std::to_string(c.recordKind);
        EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); })) << label;
        if (c.risen == 0) {
            EXPECT_EQ(snapshot(h, v), before) << label;
            EXPECT_EQ(h.text(23, 1, 38), messageRow("")) << label;
            EXPECT_EQ(h.text(22, 1, 4), "    ") << label << ": the ranks allow it";
            EXPECT_TRUE(h.speaker.sounds.empty()) << label;
            continue;
        }
        EXPECT_EQ(h.game.vassals.kind[v], c.risen) << label;
        EXPECT_EQ(h.game.occupantAt(kCandidateRow, kCandidateCol), occupantCode(1, c.risen))
            << label;
        EXPECT_EQ(h.text(23, 1, 38),
                  messageRow("All hail the new " + std::string(kindName[c.risen])))
            << label;
        EXPECT_EQ(h.ch(6, 6), kindGlyph[c.risen]) << label;
        EXPECT_EQ(h.game.ducats[1], 500 - c.price) << label;
        EXPECT_EQ(h.turn.nobleCommands, 1) << label;
    }
}

TEST(Elevation, StrengthSaturates) {
    Harness h(noblesOfHouse1(kKnight, {0, 0, 3}));
    startTurn(h);
    h.game.houseStrength[1] = 32760;
    EXPECT_FALSE(h.run("", [](Phase& p) { elevateVassal(p); }));
    EXPECT_EQ(h.game.houseStrength[1], 32767);
}

}  // namespace
}  // namespace seneschal::test
