// Key W: the whole map at half size, with a close-up of the cursor's cells.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void showWorldOverview(Phase& phase);

}  // namespace seneschal
