// Keys P, T and F: plant forest, chop forest, set fire.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void forestWork(Phase& phase);

}  // namespace seneschal
