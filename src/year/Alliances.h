// The computer houses weigh their alliances at the end of the year (difficulty
// 3 and up): against a house grown too strong, and away from an ally grown
// much stronger than themselves.
#pragma once

#include "year/Year.h"

namespace seneschal {

void weighAlliances(Year& year);

// The pacts that players' houses took when they were offered: made before the
// year moves, while the offer stands and both houses are in the game.
void honourAnswers(Year& year);

// Makes or ends the pact of two houses, both ways.
void setPact(GameState& game, int a, int b, bool allies);

}  // namespace seneschal
