#include "works/WorksCheck.h"

namespace seneschal {

void checkWork(Phase& phase) { phase.turn.workAllowed = false; }
void applyWorkAtCursor(Phase&) {}

}  // namespace seneschal
