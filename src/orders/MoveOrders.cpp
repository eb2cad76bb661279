#include "orders/MoveOrders.h"

#include <cstdint>
#include <string_view>

#include "orders/VassalList.h"
#include "rules/MoveRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Waits for one key without echo and gives its numeric value: a digit's own
// value, 0 for any other key.
int readDigit(Phase& phase) {
    phase.turn.key = phase.io.keyboard.readKey();
    const uint8_t k = phase.turn.key;
    return k >= '0' && k <= '9' ? k - '0' : 0;
}

// Asks for the direction and, unless it is a hold, the distance on the status
// row. False when the player answered a prompt with anything but 1 to 9.
bool askDirectionAndDistance(Phase& phase, int& direction, int& distance) {
    writeMessage(phase, kStatusRow, {});
    locate(phase, kStatusRow, 1);
    print(phase, "Direction? ");
    direction = readDigit(phase);
    if (!isOrderDigit(direction)) return false;
    printNumber(phase, direction);
    if (direction == kHoldDirection) {
        writeMessage(phase, kStatusRow, {"Ordered to hold position"});
        distance = 0;
        return true;
    }
    print(phase, " Distance? ");
    distance = readDigit(phase);
    if (!isOrderDigit(distance)) return false;
    printNumber(phase, distance);
    return true;
}

}  // namespace

void giveMoveOrder(Phase& phase) {
    GameState& game = phase.game;
    const int h = phase.turn.currentHouse;
    cursorToMap(phase);
    const int r = phase.turn.cursorMapRow;
    const int c = phase.turn.cursorMapCol;
    const OrderCheck check = checkOrder(game, h, r, c);
    switch (check.refusal) {
        case OrderRefusal::notOwnLand:
            writeMessage(phase, kMessageRow, {r, c, "is not your terrain"});
            return;
        case OrderRefusal::noVassal:
            writeMessage(phase, kMessageRow, {r, c, "is empty"});
            return;
        case OrderRefusal::notListed:
            // findwho tells of the damaged list.
            phase.turn.currentVassal = static_cast<int16_t>(findwho(phase, h, r, c));
            return;
        case OrderRefusal::wizardHasMove:
            phase.turn.currentVassal = static_cast<int16_t>(check.vassal);
            return;
        case OrderRefusal::none:
        case OrderRefusal::badDirection:
        case OrderRefusal::badDistance:
            break;
    }
    const int v = check.vassal;
    phase.turn.currentVassal = static_cast<int16_t>(v);
    if (check.kind == kWizard) {
        writeMessage(phase, kMessageRow, {"Wizard chooses own move"});
        orderWizard(game, phase.io.random, v);
        return;
    }
    writeMessage(phase, kMessageRow, {"Move ", kindNameOf(check.kind), " at", r, c});
    int direction = 0;
    int distance = 0;
    if (!askDirectionAndDistance(phase, direction, distance)) return;
    setMoveOrder(game, v, orderTarget(game, v, direction, distance), direction);
}

}  // namespace seneschal
