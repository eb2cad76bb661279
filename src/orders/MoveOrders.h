// Key 0: a move or hold order for the vassal under the cursor; wizards choose their own.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void giveMoveOrder(Phase& phase);

}  // namespace seneschal
