// The whole phase seen from outside: every house that plays gets one turn of
// orders, in house number order, then the state goes to the next phase program.
// (A run may visit only some of the houses: turns by house, app/HouseTurns.h.)
#pragma once

#include <string_view>

#include "state/Phase.h"

namespace seneschal {

enum class PhaseEnd { handedOver, left };

struct PhaseResult {
    PhaseEnd end;
    std::string_view nextProgram;  // "yup" or "yeval" when handed over
};

// The next phase program: "yup" below difficulty 3, "yeval" from 3 on.
[[nodiscard]] std::string_view nextPhaseProgram(const GameState& game);

// The houses a run of the phase visits: all of them at one sitting, or, when
// the players take their turns house by house, from the house whose turn it
// is (and only that one for a turn alone).
struct HouseRange {
    int first = 1;
    int last = kMaxHouses;
};

PhaseResult runOrdersPhase(Phase& phase, HouseRange houses = {});

}  // namespace seneschal
