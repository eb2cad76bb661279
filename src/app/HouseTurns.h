// Turns by house, as seneschal plays them: which houses a run visits (every
// house still due at one sitting, or with --house N that house's turn alone,
// when it is due), and what the state says once they have given their orders:
// the next player house of the year, or, after the last one, the year.
#pragma once

#include <optional>
#include <string>

#include "phase/Driver.h"
#include "state/GameState.h"
#include "state/StateFile.h"
#include "state/TurnFields.h"

namespace seneschal {

struct TurnPlan {
    HouseRange houses;  // the houses the phase visits
    int house = 0;      // the house playing alone, 0 at one sitting
    TurnRecord turns;   // as the state holds them
};

// What a run plays: with alone (--house N) only house N, and only when its
// turn is due; otherwise every player house from the one due on. Nothing,
// with refusal set to one line naming whose turn it is, when house N may not
// play now.
[[nodiscard]] std::optional<TurnPlan> planTurns(const GameState& game,
                                                const StateFileLayout& layout,
                                                std::optional<int> alone,
                                                const std::string& statePath, std::string& refusal);

// Before the phase: the fields a turn alone writes at its end are put in the
// layout already, so that the hand-over takes no memory.
void prepareTurnFields(StateFileLayout& layout, const TurnPlan& plan);

// After the phase has handed over: the state says who is due, and that the
// next turn came at now (seconds since 1970). The house whose turn comes next
// this year, or 0 when every player house has given its orders and the year
// is due (phaseDue marked, the first player house due in the next year's
// orders).
int markTurnsGiven(const GameState& game, StateFileLayout& layout, const TurnPlan& plan,
                   int64_t now);

// The seconds since 1970 now.
[[nodiscard]] int64_t timeNow();

// A moment (seconds since 1970) for a message: "2025-03-01 18:00 UTC".
[[nodiscard]] std::string utcTimeText(int64_t seconds);

// The house's name for a message (its code page 437 bytes as UTF-8).
[[nodiscard]] std::string houseNameText(const GameState& game, int house);

// "Bravo's turn (house 2) comes next in game.state: seneschal --house 2 game.state"
[[nodiscard]] std::string turnComesMessage(const GameState& game, int house,
                                           const std::string& statePath);

}  // namespace seneschal
