// Key D: the nobles' status table with the current alliances, on display page 2.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void showNoblesTable(Phase& phase);

}  // namespace seneschal
