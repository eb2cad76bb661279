// The loader's range checks: everything in a state that would let the phase
// read or write outside one of its tables. Inconsistencies that the phase
// reports itself at play time (a damaged vassal list, a bad free-stack entry)
// pass.
#pragma once

#include <string>

#include "state/GameState.h"

namespace seneschal {

// True when the state is safe to play; otherwise error is one line naming the
// field and, for a map layer, the cell or, for the vassal table, the record.
bool checkStateRanges(const GameState& game, std::string& error);

}  // namespace seneschal
