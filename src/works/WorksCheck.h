// The first and last steps shared by the land works: a vassal near the cursor and the price in the
// treasury, then the worked cell written, redrawn and charged.
#pragma once

#include <string_view>

#include "phase/Phase.h"

namespace seneschal {

// Sets workAllowed for the work in workCode.
void checkWork(Phase& phase);
// Writes cellTerrain into the cursor cell, redraws it and charges workCost(workCode).
void applyWorkAtCursor(Phase& phase);

// The price of a work code; a code outside the price table costs nothing.
[[nodiscard]] int workPrice(int code);
// The terrain's name for the works' messages; a code outside the table has none.
[[nodiscard]] std::string_view terrainNameOf(int terrain);

}  // namespace seneschal
