// The rules of key S, on the game state alone: a yeoman becomes a siege engine
// and a siege engine a yeoman, on clear land or stumps, for a siege engine's
// price either way. Key S (Siege) and programs with no screen go through these.
#pragma once

#include "state/GameState.h"

namespace seneschal {

// Key S is refused at difficulty 1, as siege engines are.
[[nodiscard]] bool siegeOpen(int difficulty);

// Why key S changes nothing on a cell, in the order it tests: not clear land
// or stumps; not the house's yeoman or siege engine; too few ducats; the
// house's list does not hold the vassal (a damaged list); a damaged record
// whose kind cannot change.
enum class SiegeRefusal {
    none,
    wrongGround,
    notYeomanOrSiege,
    tooFewDucats,
    notListed,
    damagedRecord
};

struct SiegePlan {
    bool open = true;  // siegeOpen at the state's difficulty
    SiegeRefusal refusal = SiegeRefusal::none;
    int vassal = 0;
    int newKind = 0;  // the record decides: its yeoman a siege engine, anything else a yeoman
    int price = 0;
    [[nodiscard]] bool allowed() const { return open && refusal == SiegeRefusal::none; }
};
[[nodiscard]] SiegePlan planSiegeWork(const GameState& game, int house, int row, int col);

// Carries out an allowed plan: the record's new kind on its cell, and the price.
void convertSiege(GameState& game, int house, const SiegePlan& plan);

}  // namespace seneschal
