#include "reports/Elevation.h"

namespace seneschal {

void elevateVassal(Phase&) {}

}  // namespace seneschal
