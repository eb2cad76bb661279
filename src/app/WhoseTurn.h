// seneschal --whose-turn STATE: says whose move a game waits for, once every
// turn whose deadline has passed has gone by; in a game played by house a
// year whose orders are all given is played first. A host runs it from cron
// so that deadlines pass when nobody plays.
#pragma once

#include "app/Options.h"

namespace seneschal {

int runWhoseTurn(const Options& options);

}  // namespace seneschal
