// The heart of a house's turn: one key at a time handed to its command, then the status and ducats
// lines refreshed.
#pragma once

#include "state/Phase.h"

namespace seneschal {

enum class TurnEnd { quit, leave };

// Takes the key that answered the greeting as its first command; returns on Q,
// or with leave after ESC ESC (the display then in 80-column mode).
TurnEnd commandLoop(Phase& phase);

}  // namespace seneschal
