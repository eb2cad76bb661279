#include "reports/Elevation.h"

#include "orders/VassalList.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Played to its end before the treasury is charged.
constexpr std::string_view kFanfare = "o3 l16 f8gfag ba o4c";

struct NobleCounts {
    int barons = 0;
    int knights = 0;
    bool hasDuke = false;
};

// The house's barons and knights before anything changes, the candidate among
// them. A walk longer than the table has met a loop and stops there.
NobleCounts countNobles(const Phase& phase, int h) {
    const VassalTable& t = phase.game.vassals;
    NobleCounts n;
    int v = t.next[h];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        if (t.kind[v] == kDuke) n.hasDuke = true;
        if (t.kind[v] == kBaron) ++n.barons;
        if (t.kind[v] == kKnight) ++n.knights;
        v = t.next[v];
    }
    return n;
}

// The rule of ranks; on refusal the "Need" message on the ducats line.
bool ranksAllow(Phase& phase, int kind, const NobleCounts& n) {
    const int b = n.barons;
    const int k = n.knights;
    if (kind == kKnight) {
        if (k > 2 * b + 2 && b < 3) return true;
        // Beside three barons no knight rises, yet the count asked for is still
        // 9 - k, which reaches 0 and below from nine knights on.
        writeMessage(phase, kDucatsRow, {"Need", 2 * b + 3 - k, "more knights"});
        return false;
    }
    if (b > 2 && k >= 2 * b) return true;
    writeMessage(phase, kDucatsRow, {"Need", 3 - b, "more barons", 6 - k, "knights"});
    return false;
}

// The changes of an elevation: the rank, the map, the news, the command spent,
// the glyph and the fanfare, and the money only once the fanfare has played.
// The price goes by the rank the cell shows; the new rank is the record's own
// one step up, on the record's cell, as with every change of a vassal's kind.
void elevate(Phase& phase, int v, int kind) {
    GameState& game = phase.game;
    const int h = phase.turn.currentHouse;
    const int price = game.recruitCost[kind - 1];
    const int risen = game.vassals.kind[v] - 1;
    // A damaged record whose kind has no rank above it: nothing changes.
    if (!changeVassalKind(game, h, v, risen)) return;
    writeMessage(phase, kMessageRow, {"All hail the new ", kindName[risen]});
    ++phase.turn.nobleCommands;
    // The map view shows the new rank at once.
    locate(phase, phase.turn.cursorRow, phase.turn.cursorCol);
    setColours(phase, brightColour(h), kBlack);
    printChar(phase, kindGlyph[risen]);
    phase.io.speaker.tune(kFanfare);
    game.ducats[h] = sat16(game.ducats[h] - price);
    game.houseStrength[h] = sat16(game.houseStrength[h] - game.recruitCost[kind] + price);
}

}  // namespace

void elevateVassal(Phase& phase) {
    const int h = phase.turn.currentHouse;
    if (phase.turn.nobleCommands >= kNobleCommandsPerYear) {
        writeMessage(phase, kMessageRow, {"Only 2 commands for nobles/year"});
        return;
    }
    const int row = phase.turn.cursorMapRow;
    const int col = phase.turn.cursorMapCol;
    const int kind = kindOf(phase.game.occupantAt(row, col));
    if (kind != kBaron && kind != kKnight) {
        writeMessage(phase, kMessageRow, {"Must be knight or baron to elevate"});
        return;
    }
    const NobleCounts nobles = countNobles(phase, h);
    if (kind == kBaron && nobles.hasDuke) {
        writeMessage(phase, kMessageRow, {"You already have a duke"});
        return;
    }
    if (!ranksAllow(phase, kind, nobles)) return;
    const int v = findwho(phase, h, row, col);
    if (v == 0) return;
    const int price = phase.game.recruitCost[kind - 1];
    if (phase.game.ducats[h] < price) {
        writeMessage(phase, kMessageRow, {"You need", price, "ducats"});
        return;
    }
    elevate(phase, v, kind);
}

}  // namespace seneschal
