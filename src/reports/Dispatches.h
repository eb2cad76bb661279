// The news of msg.dat that concerns the current house, shown before its greeting.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void showDispatches(Phase& phase);

}  // namespace seneschal
