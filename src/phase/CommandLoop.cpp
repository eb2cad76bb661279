#include "phase/CommandLoop.h"

namespace seneschal {

TurnEnd commandLoop(Phase&) { return TurnEnd::quit; }

}  // namespace seneschal
