#include "reports/NoblesTable.h"

namespace seneschal {

void showNoblesTable(Phase&) {}

}  // namespace seneschal
