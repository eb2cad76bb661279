// The headless mode: the same phase on the in-memory display with keys from a
// script, no real waiting and no sound, and a log of every screen.
#pragma once

#include "app/Options.h"

namespace seneschal {

int runHeadless(const Options& options);

}  // namespace seneschal
