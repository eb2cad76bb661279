// Key S: a yeoman becomes a siege engine, or a siege engine a yeoman.
#pragma once

#include "state/Phase.h"

namespace seneschal {

void toggleSiege(Phase& phase);

}  // namespace seneschal
