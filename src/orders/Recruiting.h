// Key A: a noble of the house takes a new vassal into service on the cursor cell.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void recruitVassal(Phase& phase);

}  // namespace seneschal
