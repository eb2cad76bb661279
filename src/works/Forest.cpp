#include "works/Forest.h"

#include <cmath>

#include "rules/ForestRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "works/WorksCheck.h"

namespace seneschal {

namespace {

constexpr double kToneTicks = 0.5;

// INT of a non-negative float, and rounding to the nearest with halves up.
int wholePart(float x) {
    return static_cast<int>(std::floor(x));
}
int roundHalfUp(float x) {
    return static_cast<int>(std::floor(x + 0.5f));
}

// Planting and felling: a low rumble whose spread follows i.
void playRumble(Phase& phase, int first, int step) {
    for (int n = 0, i = first; n < 10; ++n, i += step) {
        const float r = phase.io.random.draw();
        phase.io.speaker.tone(wholePart(r * static_cast<float>(i)) + 100, kToneTicks);
    }
}

// Fire: a high crackle at first, then ever wider and lower. Tones too low for
// the speaker are its own business (it plays them as silence).
void playCrackle(Phase& phase) {
    for (int i = 1; i <= 901; i += 100) {
        const float r = phase.io.random.draw();
        const float hz = static_cast<float>(wholePart(r * static_cast<float>(i))) +
                         3100.0f / static_cast<float>(i);
        phase.io.speaker.tone(roundHalfUp(hz), kToneTicks);
    }
}

// The plan for the work in workCode at the cursor, once checkWork has let it go ahead.
ForestPlan planAtCursor(const Phase& phase) {
    const TurnState& t = phase.turn;
    return planForestWork(phase.game, t.currentHouse, t.workCode, t.cursorMapRow, t.cursorMapCol);
}

void plantForest(Phase& phase) {
    TurnState& t = phase.turn;
    t.workCode = kWorkPlant;
    checkWork(phase);
    if (!t.workAllowed) return;
    carryOutForestWork(phase.game, t.currentHouse, planAtCursor(phase));
    playRumble(phase, 1, 10);
    drawMap(phase);
}

void chopForest(Phase& phase) {
    TurnState& t = phase.turn;
    t.workCode = kWorkChop;
    checkWork(phase);
    if (!t.workAllowed) return;
    const ForestPlan plan = planAtCursor(phase);
    if (plan.forest == ForestRefusal::noTrees) {
        writeMessage(phase, kMessageRow, {"No trees to chop"});
        return;
    }
    // Stays on the status line while the axes ring; the command loop rewrites it.
    writeMessage(phase, kStatusRow, {"Chopping forest...."});
    playRumble(phase, 100, -10);
    t.cellTerrain = static_cast<int16_t>(plan.terrain);
    applyWorkAtCursor(phase);
}

void setFire(Phase& phase) {
    TurnState& t = phase.turn;
    t.workCode = kWorkFire;
    checkWork(phase);
    if (!t.workAllowed) return;
    const ForestPlan plan = planAtCursor(phase);
    if (plan.forest == ForestRefusal::cannotBurn) {
        writeMessage(phase, kMessageRow, {"Cannot set fire to ", terrainNameOf(t.cellTerrain)});
        return;
    }
    t.cellTerrain = static_cast<int16_t>(plan.terrain);
    playCrackle(phase);
    writeMessage(
        phase, kMessageRow,
        {"Fire set at", static_cast<int>(t.cursorMapRow), static_cast<int>(t.cursorMapCol)});
    applyWorkAtCursor(phase);
}

}  // namespace

void forestWork(Phase& phase) {
    switch (phase.turn.key) {
        case 'P':
            plantForest(phase);
            break;
        case 'T':
            chopForest(phase);
            break;
        case 'F':
            setFire(phase);
            break;
        default:
            break;
    }
}

}  // namespace seneschal
