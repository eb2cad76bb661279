#include "reports/StrengthTable.h"

namespace seneschal {

void showHouseStrength(Phase&) {}

}  // namespace seneschal
