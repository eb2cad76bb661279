/*
 * Reads the year record out of a state's layout and turns it into one of three gates or into the
 * message that goes with a closed one. The record is read afresh on each call, so gate and message
 * follow the layout as it stands at that moment.
 */
#include "app/YearGate.h"

#include "app/Installation.h"
#include "state/YearFields.h"
#include "year/GameEnd.h"

namespace seneschal {

Gate gateOf(const StateFileLayout& layout) {
    const YearRecord year = readYearRecord(layout);
    // The phase field is not looked at without a record: such a state counts as waiting for
    // orders.
    if (!year.present) return Gate::orders;
    switch (year.phaseDue) {
        case PhaseDue::year:
            return Gate::yearDue;
        case PhaseDue::ended:
            return Gate::ended;
        case PhaseDue::orders:
            break;
    }
    return Gate::orders;
}

std::string yearDueMessage(const std::string& statePath, const StateFileLayout& layout) {
    const YearRecord year = readYearRecord(layout);
    return "The orders of year " + std::to_string(year.gameYear) + " in " + statePath +
           " are given, but the year has not been played out: it is played now.";
}

std::string endedMessage(const std::string& statePath, const GameState& game,
                         const StateFileLayout& layout) {
    const YearRecord year = readYearRecord(layout);
    // The outcome is judged again from the game and its year record.
    return "The game in " + statePath + " is over.\n" +
           finalStandings(game, year, judgeGame(game, year)) + "Make a new game with\n    " +
           commandFor("seneschal-state") + " new -o game.state";
}

void markOrdersGiven(StateFileLayout& layout) {
    markPhaseDue(layout, PhaseDue::year);
}

}  // namespace seneschal
