#include "orders/Recruiting.h"

#include <cstdint>
#include <string_view>

#include "orders/VassalList.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

constexpr int kMenuRow = 22;
constexpr int kNobleCommandsPerYear = 2;
constexpr uint8_t kWizardKey = '7';

// Land that no one can be recruited on.
bool barsRecruits(int terrain) {
    return terrain == kStream || terrain == kMountain || terrain == kMarsh || terrain == kFire;
}

std::string_view nameOfTerrain(int terrain) {
    return terrain >= 0 && terrain < kTerrainCodes ? terrainName[terrain] : std::string_view{};
}

// A duke, baron or knight of the house on the cell or one of the eight around
// it, counted across the map's edges.
bool nobleNear(const Phase& phase, int r, int c) {
    const GameState& game = phase.game;
    for (int row = r - 1; row <= r + 1; ++row) {
        for (int col = c - 1; col <= c + 1; ++col) {
            const MapCell cell = wrapCell(game, row, col);
            const int code = game.occupantAt(cell.row, cell.col);
            const int kind = kindOf(code);
            if (ownerOf(code) == phase.turn.currentHouse && kind >= kDuke && kind <= kKnight) {
                return true;
            }
        }
    }
    return false;
}

// The highest digit the menu offers: 5, then 6 (siege) above difficulty 1 and
// 7 (wizard) above difficulty 3.
uint8_t highestMenuKey(int difficulty) {
    if (difficulty > 3) return kWizardKey;
    return difficulty > 1 ? '6' : '5';
}

// The kind menu on rows 22 to 24, each glyph under its key's digit. Returns the
// key pressed, with the menu rows cleared again.
uint8_t askKind(Phase& phase) {
    const int difficulty = phase.game.difficulty;
    const bool siege = difficulty > 1;
    const bool wizard = difficulty > 3;
    locate(phase, kMenuRow, 1);
    print(phase, " 3  4  5");
    if (siege) print(phase, "  6");
    if (wizard) print(phase, "  7");
    blankToMessageEnd(phase);

    // Without the wizard the row is left as it stands after the last glyph.
    locate(phase, kMessageRow, 1);
    print(phase, " ");
    for (int kind = kKnight; kind <= (siege ? kSiege : kArcher); ++kind) {
        printChar(phase, kindGlyph[kind]);
        print(phase, "  ");
    }
    if (wizard) {
        printChar(phase, kindGlyph[kWizard]);
        blankToMessageEnd(phase);
    }
    writeMessage(phase, kStatusRow, {"Who to add? (0 to cancel)"});

    phase.turn.key = phase.io.keyboard.readKey();
    clearRowsFrom(phase, kMenuRow);
    return phase.turn.key;
}

// The menu until the player picks a kind the house may take and can pay for.
// Returns that kind, or 0 when the player cancelled or was refused. A knight
// counts as a noble command as soon as it is chosen, paid for or not.
int chooseKind(Phase& phase) {
    const GameState& game = phase.game;
    TurnState& turn = phase.turn;
    const int h = turn.currentHouse;
    for (;;) {
        const uint8_t key = askKind(phase);
        if (key < '3' || key > highestMenuKey(game.difficulty)) return kNoVassal;
        const int kind = key == kWizardKey ? kWizard : key - '0';
        if (kind == kKnight) {
            if (turn.nobleCommands >= kNobleCommandsPerYear) {
                writeMessage(phase, kMessageRow, {"Only 2 commands for nobles/year"});
                return kNoVassal;
            }
            turn.nobleCommands = sat16(turn.nobleCommands + 1);
        }
        if (game.ducats[h] >= game.recruitCost[kind]) return kind;
        writeMessage(phase, kMenuRow, {"Thou hast notte the ducats...."});
        pause(phase);
    }
}

// Pays for the recruit, puts it on the cell and fills its record s: no order yet,
// no links until it is linked into the house's list.
void placeRecruit(Phase& phase, int s, int kind, int r, int c) {
    GameState& game = phase.game;
    const int h = phase.turn.currentHouse;
    const int cost = game.recruitCost[kind];
    game.houseStrength[h] = sat16(game.houseStrength[h] + cost);
    game.ducats[h] = sat16(game.ducats[h] - cost);
    game.occupantAt(r, c) = static_cast<int16_t>(occupantCode(h, kind));

    VassalTable& t = game.vassals;
    t.row[s] = static_cast<int16_t>(r);
    t.col[s] = static_cast<int16_t>(c);
    t.kind[s] = static_cast<int16_t>(kind);
    t.orderRow[s] = -1;
    t.orderCol[s] = -1;
    t.orderDir[s] = 0;
    t.house[s] = static_cast<int16_t>(h);
    // A reused record may still carry the links of its former vassal.
    t.next[s] = 0;
    t.prev[s] = 0;
}

}  // namespace

void recruitVassal(Phase& phase) {
    const GameState& game = phase.game;
    TurnState& turn = phase.turn;
    const int h = turn.currentHouse;
    cursorToMap(phase);
    const int r = turn.cursorMapRow;
    const int c = turn.cursorMapCol;
    turn.cellTerrain = game.terrainAt(r, c);
    if (barsRecruits(turn.cellTerrain)) {
        writeMessage(phase, kMessageRow, {"Canst notte add in ", nameOfTerrain(turn.cellTerrain)});
        return;
    }
    if (ownerOf(game.occupantAt(r, c)) != h) {
        writeMessage(phase, kMessageRow, {r, c, "not in thy control"});
        return;
    }
    if (!nobleNear(phase, r, c)) {
        writeMessage(phase, kMessageRow, {"No nobles near here...."});
        return;
    }
    if (kindOf(game.occupantAt(r, c)) != kNoVassal) {
        writeMessage(phase, kMessageRow, {"Already occupied...."});
        errorBuzz(phase);
        return;
    }

    const int kind = chooseKind(phase);
    if (kind == kNoVassal) return;
    // The record is taken only now, after every other test, so that a refusal
    // never uses one up; nothing has been charged if the table is full.
    const int s = allocateVassalSlot(phase);
    if (s == 0) return;
    placeRecruit(phase, s, kind, r, c);

    clearRowsFrom(phase, kMenuRow);
    // The map shows the new vassal at once; the cell's normal drawing takes over
    // at the next redraw.
    setColours(phase, h + 8, kBlack);
    locate(phase, turn.cursorRow, turn.cursorCol);
    printChar(phase, kindGlyph[kind]);
    writeMessage(phase, kMessageRow, {"New ", kindName[kind], " swears fealty"});
    linkVassal(phase, h, s);
}

}  // namespace seneschal
