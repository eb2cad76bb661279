#include "state/RuleTables.h"

#include "state/Phase.h"

namespace seneschal {

void buildRuleTables(Phase& phase) {
    phase.io.random.seed(static_cast<uint32_t>(phase.io.clock.secondsOfMinute()));
    if (phase.game.dispatchCount > 0) {
        // A missing file is found and reported when the dispatches are shown.
        phase.io.files.openDispatchFile();
    }
}

}  // namespace seneschal
