// Key H: the terrain and vassal summary, or the help image, on display page 1.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void showSummaryOrHelp(Phase& phase);

}  // namespace seneschal
