#include "orders/MoveOrders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "orders/VassalList.h"
#include "rules/MoveRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// The direction stored for a wizard's own move: no key gave one, and 0 cannot be
// taken for a keypad digit by whoever reads the order.
constexpr int kNoDirection = 0;
constexpr int kHold = 5;

struct Offset {
    int rows;
    int cols;
};

// Waits for one key without echo and gives its numeric value: a digit's own
// value, 0 for any other key.
int readDigit(Phase& phase) {
    phase.turn.key = phase.io.keyboard.readKey();
    const uint8_t k = phase.turn.key;
    return k >= '0' && k <= '9' ? k - '0' : 0;
}

// Asks for the direction and, unless it is a hold, the distance on the status
// row. False when the player answered a prompt with anything but 1 to 9.
bool askDirectionAndDistance(Phase& phase, int& direction, Offset& offset) {
    writeMessage(phase, kStatusRow, {});
    locate(phase, kStatusRow, 1);
    print(phase, "Direction? ");
    direction = readDigit(phase);
    if (direction < 1 || direction > 9) return false;
    printNumber(phase, direction);
    if (direction == kHold) {
        writeMessage(phase, kStatusRow, {"Ordered to hold position"});
        offset = {0, 0};
        return true;
    }
    print(phase, " Distance? ");
    const int distance = readDigit(phase);
    if (distance < 1 || distance > 9) return false;
    printNumber(phase, distance);
    offset = {dirRowStep[direction] * distance, dirColStep[direction] * distance};
    return true;
}

}  // namespace

void giveMoveOrder(Phase& phase) {
    GameState& game = phase.game;
    const int h = phase.turn.currentHouse;
    cursorToMap(phase);
    const int r = phase.turn.cursorMapRow;
    const int c = phase.turn.cursorMapCol;
    const int code = game.occupantAt(r, c);
    if (ownerOf(code) != h) {
        writeMessage(phase, kMessageRow, {r, c, "is not your terrain"});
        return;
    }
    const int kind = kindOf(code);
    if (kind == kNoVassal) {
        writeMessage(phase, kMessageRow, {r, c, "is empty"});
        return;
    }
    const int v = findwho(phase, h, r, c);
    phase.turn.currentVassal = static_cast<int16_t>(v);
    if (v == 0) return;  // a damaged list, already reported

    VassalTable& t = game.vassals;
    int direction = kNoDirection;
    MapCell target{};
    if (kind == kWizard) {
        // A wizard draws its own move once; while it has one, the key does nothing.
        if (t.orderRow[v] >= 0) return;
        writeMessage(phase, kMessageRow, {"Wizard chooses own move"});
        target = wizardOwnTarget(game, phase.io.random, t.row[v], t.col[v]);
    } else {
        writeMessage(phase, kMessageRow, {"Move ", kindNameOf(kind), " at", r, c});
        Offset offset{0, 0};
        if (!askDirectionAndDistance(phase, direction, offset)) return;
        target = wrapCell(game, t.row[v] + offset.rows, t.col[v] + offset.cols);
    }
    t.orderRow[v] = static_cast<int16_t>(target.row);
    t.orderCol[v] = static_cast<int16_t>(target.col);
    t.orderDir[v] = static_cast<int16_t>(direction);
}

}  // namespace seneschal
