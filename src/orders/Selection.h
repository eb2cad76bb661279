// Selecting a vassal: moving the view and the cursor onto it, and the answer to a command the
// difficulty does not offer.
#pragma once

#include "state/Phase.h"

namespace seneschal {

// Puts vassal v at screen row 6, column 6 of the map view.
void centreOnVassal(Phase& phase, int v);
void selectFirstVassal(Phase& phase);
// Key N: the first vassal in position order without an order; wizards are passed over.
void nextVassalWithoutOrders(Phase& phase);
// C, V, R and S at difficulty 1.
void reportUnavailable(Phase& phase);

}  // namespace seneschal
