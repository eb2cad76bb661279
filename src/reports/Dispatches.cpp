#include "reports/Dispatches.h"

namespace seneschal {

void showDispatches(Phase&) {}

}  // namespace seneschal
