// The first and last steps shared by the land works: a vassal near the cursor and the price in the treasury, then the worked cell written, redrawn and charged.
#pragma once

#include "phase/Phase.h"

namespace seneschal {

// Sets workAllowed for the work in workCode.
void checkWork(Phase& phase);
// Writes cellTerrain into the cursor cell, redraws it and charges workCost(workCode).
void applyWorkAtCursor(Phase& phase);

}  // namespace seneschal
