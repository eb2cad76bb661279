#include "reports/Summary.h"

namespace seneschal {

void showSummaryOrHelp(Phase&) {}

}  // namespace seneschal
