// The first and last steps shared by the land works on the screen: the refusals of
// rules/WorkRules told, then the worked cell written, redrawn and charged.
#pragma once

#include "state/Phase.h"

namespace seneschal {

// Sets workAllowed for the work in workCode.
void checkWork(Phase& phase);
// Writes cellTerrain into the cursor cell, redraws it and charges workCost(workCode).
void applyWorkAtCursor(Phase& phase);
}  // namespace seneschal
