// The computer houses weigh their alliances at the end of the year (difficulty
// 3 and up): against a house grown too strong, and away from an ally grown
// much stronger than themselves.
#pragma once

#include "year/Year.h"

namespace seneschal {

void weighAlliances(Year& year);

// Makes or ends the pact of two houses, both ways.
void setPact(GameState& game, int a, int b, bool allies);

}  // namespace seneschal
