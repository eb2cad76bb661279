// Key U: the count of each house's vassals by kind, on display page 2.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void showHouseStrength(Phase& phase);

}  // namespace seneschal
