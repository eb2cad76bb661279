// The whole phase seen from outside: every house that plays gets one turn of
// orders, in house number order, then the state goes to the next phase program.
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

PhaseResult runOrdersPhase(Phase& phase);

}  // namespace seneschal
