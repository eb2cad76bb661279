/*
 * Turns the current house's yeoman at the cursor into a siege engine, or back again. The rules
 * first draw up a plan from the cursor's map cell; convertSiege carries it out only when the plan
 * is open and has no refusal. Each refusal returns before anything is converted.
 */
#include "works/Siege.h"

#include "orders/Selection.h"
#include "orders/VassalList.h"
#include "rules/SiegeRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

void toggleSiege(Phase& phase) {
    TurnState& t = phase.turn;
    const int h = t.currentHouse;
    cursorToMap(phase);
    // Reads the map position, so cursorToMap has to run first.
    const SiegePlan plan = planSiegeWork(phase.game, h, t.cursorMapRow, t.cursorMapCol);
    // The command loop refuses the key first where the difficulty does not open it.
    if (!plan.open) {
        reportUnavailable(phase);
        return;
    }
    switch (plan.refusal) {
        case SiegeRefusal::none:
            break;
        case SiegeRefusal::wrongGround:
            writeMessage(phase, kMessageRow, {"Must be clear or stumps"});
            return;
        case SiegeRefusal::notYeomanOrSiege:
            writeMessage(phase, kMessageRow, {"Must be your yeoman or siege"});
            return;
        case SiegeRefusal::tooFewDucats:
            writeMessage(phase, kMessageRow, {"Thou hast notte the ducats"});
            return;
        case SiegeRefusal::notListed:
            // findwho tells of the damaged list.
            (void)findwho(phase, h, t.cursorMapRow, t.cursorMapCol);
            return;
        case SiegeRefusal::damagedRecord:
            // Ends without a message from here, unlike the other refusals.
            return;
    }
    convertSiege(phase.game, h, plan);
    // Only the glyph at the cursor is redrawn, in the house's bright colour on black.
    phase.io.display.putCell(0, t.cursorRow, t.cursorCol, kindGlyph[plan.newKind],
                             attribute(brightColour(h), kBlack));
}

}  // namespace seneschal
