#include "works/Holdings.h"

namespace seneschal {

void buildHolding(Phase&) {}

}  // namespace seneschal
