// Playing in a terminal: the live game, and the demo game in a fresh game directory.
#pragma once

#include "app/Options.h"

namespace seneschal {

int runLive(const Options& options);
int runDemo(const Options& options);

}  // namespace seneschal
