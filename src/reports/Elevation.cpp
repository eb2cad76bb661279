#include "reports/Elevation.h"

#include "orders/VassalList.h"
#include "rules/ElevationRules.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Played to its end before the treasury is charged.
constexpr std::string_view kFanfare = "o3 l16 f8gfag ba o4c";

// The refusal told; false when there is none.
bool refused(Phase& phase, const ElevationPlan& plan) {
    const int b = plan.barons;
    const int k = plan.knights;
    switch (plan.refusal) {
        case ElevationRefusal::none:
            return false;
        case ElevationRefusal::nobleCommandsSpent:
            writeMessage(phase, kMessageRow, {"Only 2 commands for nobles/year"});
            break;
        case ElevationRefusal::notKnightOrBaron:
            writeMessage(phase, kMessageRow, {"Must be knight or baron to elevate"});
            break;
        case ElevationRefusal::alreadyDuke:
            writeMessage(phase, kMessageRow, {"You already have a duke"});
            break;
        case ElevationRefusal::tooFewKnights:
            // Beside three barons no knight rises, yet the count asked for is still
            // 9 - k, which reaches 0 and below from nine knights on.
            writeMessage(phase, kDucatsRow, {"Need", 2 * b + 3 - k, "more knights"});
            break;
        case ElevationRefusal::tooFewBarons:
            writeMessage(phase, kDucatsRow, {"Need", 3 - b, "more barons", 6 - k, "knights"});
            break;
        case ElevationRefusal::notListed:
            // findwho tells of the damaged list.
            (void)findwho(phase, phase.turn.currentHouse, phase.turn.cursorMapRow,
                          phase.turn.cursorMapCol);
            break;
        case ElevationRefusal::tooFewDucats:
            writeMessage(phase, kMessageRow, {"You need", plan.price, "ducats"});
            break;
        case ElevationRefusal::damagedRecord:
            // A record whose kind has no rank above it: nothing changes.
            break;
    }
    return true;
}

}  // namespace

void elevateVassal(Phase& phase) {
    const int h = phase.turn.currentHouse;
    const ElevationPlan plan = planElevation(phase.game, h, phase.turn.cursorMapRow,
                                             phase.turn.cursorMapCol, phase.turn.nobleCommands);
    if (refused(phase, plan)) return;
    // The rank, the news, the command spent, the glyph and the fanfare, and the
    // money only once the fanfare has played.
    raiseRank(phase.game, h, plan);
    writeMessage(phase, kMessageRow, {"All hail the new ", kindName[plan.risen]});
    ++phase.turn.nobleCommands;
    // The map view shows the new rank at once.
    locate(phase, phase.turn.cursorRow, phase.turn.cursorCol);
    setColours(phase, brightColour(h), kBlack);
    printChar(phase, kindGlyph[plan.risen]);
    phase.io.speaker.tune(kFanfare);
    payForElevation(phase.game, h, plan);
}

}  // namespace seneschal
