#include "phase/CommandLoop.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "orders/MoveOrders.h"
#include "orders/Recruiting.h"
#include "orders/Selection.h"
#include "orders/VassalList.h"
#include "reports/Elevation.h"
#include "reports/NoblesTable.h"
#include "reports/StrengthTable.h"
#include "reports/Summary.h"
#include "rules/HoldingRules.h"
#include "rules/SiegeRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "works/Forest.h"
#include "works/Holdings.h"
#include "works/Siege.h"
#include "works/WorldOverview.h"

namespace seneschal {

namespace {

constexpr uint8_t kEsc = 27;

// An elevation ends with a short silent wait, whether or not it went ahead.
void elevateThenPause(Phase& phase) {
    elevateVassal(phase);
    shortPause(phase);
}

// Key O: the owners' initials on the land until the next key, which is only
// looked at, never carried out.
void showOwnersInitials(Phase& phase) {
    phase.turn.showInitials = true;
    drawMap(phase);
    phase.turn.showInitials = false;
    (void)phase.io.keyboard.readKey();
    drawMap(phase);
}

struct Command {
    uint8_t key;
    void (*action)(Phase&);        // null: the key does nothing
    int16_t workCode;              // set before the action when not 0
    bool (*open)(int difficulty);  // null: open at every difficulty
};

// The keys after Q, ESC and the digits, in the order they are tested. Letters
// are upper case only: "q" or "n" is no command.
constexpr std::array<Command, 17> kCommands{{
    {'0', giveMoveOrder, 0, nullptr},
    {'H', showSummaryOrHelp, 0, nullptr},
    {'E', elevateThenPause, 0, nullptr},
    {'C', buildHolding, kWorkChateau, holdingsOpen},
    {'V', buildHolding, kWorkVillage, holdingsOpen},
    {'A', recruitVassal, 0, nullptr},
    {'S', toggleSiege, 0, siegeOpen},
    {'F', forestWork, 0, nullptr},
    {'T', forestWork, 0, nullptr},
    {'P', forestWork, 0, nullptr},
    {'W', showWorldOverview, 0, nullptr},
    {'U', showHouseStrength, 0, nullptr},
    {'N', nextVassalWithoutOrders, 0, nullptr},
    {'D', showNoblesTable, 0, nullptr},
    {'L', nullptr, 0, nullptr},
    {'O', showOwnersInitials, 0, nullptr},
    {'R', buildHolding, kWorkUrban, holdingsOpen},
}};

// Carries out the key by the table from the digits onwards; any other key does nothing.
void carryOutKey(Phase& phase) {
    const uint8_t key = phase.turn.key;
    if (key >= '1' && key <= '9') {
        moveCursor(phase, key - '0');
        return;
    }
    for (const Command& command : kCommands) {
        if (command.key != key) continue;
        if (command.open != nullptr && !command.open(phase.game.difficulty)) {
            reportUnavailable(phase);
        } else if (command.action != nullptr) {
            if (command.workCode != 0) phase.turn.workCode = command.workCode;
            command.action(phase);
        }
        return;
    }
}

// The own vassal under the cursor: its order, or that it has none yet, then
// blanks to column 38. After a damaged list (findwho answered 0, its report on
// the message line) nothing more is written.
void printOwnVassalOrder(Phase& phase) {
    TurnState& t = phase.turn;
    t.currentVassal =
        static_cast<int16_t>(findwho(phase, t.currentHouse, t.cursorMapRow, t.cursorMapCol));
    const VassalTable& table = phase.game.vassals;
    const int v = t.currentVassal;
    if (v == 0) return;
    if (table.orderRow[v] < 0) {
        print(phase, " no orders yet");
    } else {
        print(phase, " to");
        printNumber(phase, table.orderRow[v]);
        printNumber(phase, table.orderCol[v]);
    }
    blankToMessageEnd(phase);
}

// Row 24: the cursor cell's position, its terrain when seen, a vassal's kind
// when seen close up and, for the house's own vassal, its order. Row 22: the treasury.
void refreshStatusLines(Phase& phase) {
    const GameState& game = phase.game;
    TurnState& t = phase.turn;
    const int h = t.currentHouse;
    setColours(phase, brightColour(h), kBlack);
    phase.io.display.showCursor(false);
    writeMessage(phase, kStatusRow,
                 {static_cast<int>(t.cursorMapRow), static_cast<int>(t.cursorMapCol)});
    locate(phase, kStatusRow, 9);
    const int level = t.visibilityAt(t.cursorMapRow, t.cursorMapCol);
    if (level != kUnseen) {
        print(phase, terrainNameOf(game.terrainAt(t.cursorMapRow, t.cursorMapCol)));
    }
    const int code = game.occupantAt(t.cursorMapRow, t.cursorMapCol);
    if (kindOf(code) != 0) {
        if (level == kSeenClose) {
            setColours(phase, brightColour(ownerOf(code)), kBlack);
            print(phase, " ");
            print(phase, kindNameOf(kindOf(code)));
        }
        if (ownerOf(code) == h) printOwnVassalOrder(phase);
    }
    setColours(phase, brightColour(h), kBlack);
    writeMessage(phase, kDucatsRow, {"Ducats:", static_cast<int>(game.ducats[h])});
}

// The text cursor back on the map cursor, in black on the house colour. An
// unseen cell gets a "^" so that the cursor can be found on the blank map; the
// text cursor then stands one column further on.
void putCursorBack(Phase& phase) {
    const TurnState& t = phase.turn;
    setColours(phase, kBlack, t.currentHouse);
    locate(phase, t.cursorRow, t.cursorCol);
    phase.io.display.showCursor(true);
    if (t.visibilityAt(t.cursorMapRow, t.cursorMapCol) == kUnseen) printChar(phase, '^');
}

}  // namespace

TurnEnd commandLoop(Phase& phase) {
    TurnState& t = phase.turn;
    drawMap(phase);
    t.nobleCommands = 0;
    t.showInitials = false;
    locate(phase, t.cursorRow, t.cursorCol);
    // The first command is the key that answered the greeting.
    for (;;) {
        if (t.key == 'Q') return TurnEnd::quit;
        if (t.key == kEsc) {
            writeMessage(phase, kStatusRow, {"Press <ESC> again to return to DOS"});
            t.key = phase.io.keyboard.readKey();
            if (t.key == kEsc) {
                phase.io.display.setColumns(80);
                return TurnEnd::leave;
            }
            // Any other second key goes to the table from the digits on, so Q does nothing here.
        }
        carryOutKey(phase);
        refreshStatusLines(phase);
        putCursorBack(phase);
        // A click on the map may walk the cursor, in keys, while this key is awaited.
        phase.io.display.setCommandWait(
            CommandWait{t.cursorRow, t.cursorCol, kMapViewRows, kMapViewCols});
        t.key = phase.io.keyboard.readKey();
        phase.io.display.setCommandWait(std::nullopt);
        clearRowsFrom(phase, kMessageRow);
    }
}

}  // namespace seneschal
