#include "phase/Driver.h"

#include <algorithm>

#include "orders/Selection.h"
#include "phase/CommandLoop.h"
#include "reports/Dispatches.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "state/TurnFields.h"

namespace seneschal {

namespace {

// Seeds the random generator from the clock's seconds and opens the dispatch
// file when dispatches are announced. Called once, before the first house.
void buildRuleTables(Phase& phase) {
    phase.io.random.seed(static_cast<uint32_t>(phase.io.clock.secondsOfMinute()));
    if (phase.game.dispatchCount > 0) {
        // A missing file is found and reported when the dispatches are shown.
        phase.io.files.openDispatchFile();
    }
}

void setHouseColours(Phase& phase, int h) {
    setColours(phase, brightColour(h), kBlack);
    phase.io.display.setBorder(h);
}

// Keys typed before the greeting never reach this turn's prompts.
void emptyKeyboardBuffer(Phase& phase) {
    while (phase.io.keyboard.pollKey()) {
    }
}

void listAllies(Phase& phase) {
    const GameState& game = phase.game;
    const int h = phase.turn.currentHouse;
    // Only six houses have names and alliance entries, whatever the count says.
    const int houses = housesInPlay(game);
    int count = 0;
    for (int j = 1; j <= houses; ++j) {
        // The greeting takes any non-zero entry for an alliance.
        if (j == h || game.allianceOf(h, j) == 0) continue;
        ++count;
        if (count == 1) {
            setColours(phase, brightColour(h), kBlack);
            locate(phase, 3, 2);
            print(phase, game.houseName[h].view());
            print(phase, ", thou art allied with");
        }
        setColours(phase, brightColour(j), kBlack);
        locate(phase, count + 5, 5);
        print(phase, game.houseName[j].view());
    }
}

void greet(Phase& phase) {
    const int h = phase.turn.currentHouse;
    locate(phase, 22, 2);
    setHouseColours(phase, h);
    print(phase, phase.game.houseName[h].view());
    print(phase, ", thy seneschal awaits orders");
    locate(phase, 24, 2);
    print(phase, "Press any key to begin....");
    phase.turn.key = phase.io.keyboard.readKey();
}

// One house's turn: greeting, then the command loop when it has a vassal.
TurnEnd playTurn(Phase& phase, int h) {
    phase.turn = TurnState{};
    phase.turn.currentHouse = static_cast<int16_t>(h);
    computeVisibility(phase);
    // The colours come before the clear: the last turn left black on its own
    // house colour in force, which would paint this greeting in that colour.
    setHouseColours(phase, h);
    clearScreen(phase);
    emptyKeyboardBuffer(phase);
    if (phase.game.dispatchCount > 0) showDispatches(phase);
    if (phase.game.difficulty >= 3) listAllies(phase);
    greet(phase);
    clearScreen(phase);
    selectFirstVassal(phase);
    // A house without vassals has seen its news and greeting; the key is dropped.
    if (phase.turn.currentVassal == 0) return TurnEnd::quit;
    return commandLoop(phase);
}

}  // namespace

std::string_view nextPhaseProgram(const GameState& game) {
    return game.difficulty < 3 ? "yup" : "yeval";
}

PhaseResult runOrdersPhase(Phase& phase, HouseRange houses) {
    buildRuleTables(phase);
    const int last = std::min(houses.last, housesInPlay(phase.game));
    for (int h = std::max(houses.first, 1); h <= last; ++h) {
        if (!takesOrdersTurn(phase.game, h)) continue;
        if (playTurn(phase, h) == TurnEnd::leave) return {PhaseEnd::left, {}};
    }
    return {PhaseEnd::handedOver, nextPhaseProgram(phase.game)};
}

}  // namespace seneschal
