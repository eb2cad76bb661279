// Key E: a knight becomes a baron, a baron a duke.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void elevateVassal(Phase& phase);

}  // namespace seneschal
