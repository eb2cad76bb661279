#include "orders/Recruiting.h"

#include <cstdint>
#include <string_view>

#include "orders/VassalList.h"
#include "rules/RecruitRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

constexpr int kMenuRow = 22;
constexpr uint8_t kWizardKey = '7';

// The kind menu on rows 22 to 24, each glyph under its key's digit. Returns the
// key pressed, with the menu rows cleared again.
uint8_t askKind(Phase& phase) {
    const int difficulty = phase.game.difficulty;
    const bool siege = kindOffered(kSiege, difficulty);
    const bool wizard = kindOffered(kWizard, difficulty);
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
        if (key < '3' || key > kWizardKey) return kNoVassal;
        const int kind = key == kWizardKey ? kWizard : key - '0';
        const KindRefusal refusal = kindRefusal(game, h, kind, turn.nobleCommands);
        if (refusal == KindRefusal::notOffered) return kNoVassal;
        if (refusal == KindRefusal::nobleCommandsSpent) {
            writeMessage(phase, kMessageRow, {"Only 2 commands for nobles/year"});
            return kNoVassal;
        }
        if (usesNobleCommand(kind)) turn.nobleCommands = sat16(turn.nobleCommands + 1);
        if (refusal == KindRefusal::none) return kind;
        writeMessage(phase, kMenuRow, {"Thou hast notte the ducats...."});
        pause(phase);
    }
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
    switch (recruitRefusal(game, h, r, c)) {
        case RecruitRefusal::none:
            break;
        case RecruitRefusal::barredGround:
            writeMessage(phase, kMessageRow,
                         {"Canst notte add in ", terrainNameOf(turn.cellTerrain)});
            return;
        case RecruitRefusal::notOwnLand:
            writeMessage(phase, kMessageRow, {r, c, "not in thy control"});
            return;
        case RecruitRefusal::noNobleNear:
            writeMessage(phase, kMessageRow, {"No nobles near here...."});
            return;
        case RecruitRefusal::occupied:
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
    placeRecruit(phase.game, h, s, kind, r, c);

    clearRowsFrom(phase, kMenuRow);
    // The map shows the new vassal at once; the cell's normal drawing takes over
    // at the next redraw.
    setColours(phase, brightColour(h), kBlack);
    locate(phase, turn.cursorRow, turn.cursorCol);
    printChar(phase, kindGlyph[kind]);
    writeMessage(phase, kMessageRow, {"New ", kindName[kind], " swears fealty"});
    linkVassal(phase, h, s);
}

}  // namespace seneschal
