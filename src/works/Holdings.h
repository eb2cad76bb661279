// Keys C, V and R: found the house's chateau, and build villages and towns around it.
#pragma once

#include "state/Phase.h"

namespace seneschal {

// workCode 6 founds a chateau; 4 and 7 grow the urban area.
void buildHolding(Phase& phase);

}  // namespace seneschal
