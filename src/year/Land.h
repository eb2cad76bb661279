// The land's year: fires spread into forest and burn out, stumps grow back.
#pragma once

#include "year/Year.h"

namespace seneschal {

void tendLand(Year& year);

}  // namespace seneschal
