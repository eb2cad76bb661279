// The rules of recruiting, on the game state alone: where a vassal may be
// taken into service, which kinds a difficulty offers, and the paying, placing
// and linking of the recruit. Key A (Recruiting) and the year's computer
// houses both recruit through these.
#pragma once

#include "state/GameState.h"
#include "state/ListUpkeep.h"
#include "state/RuleTables.h"

namespace seneschal {

// Why no vassal may be recruited on a cell for a house, in the order tested:
// stream, mountain, marsh or fire; not the house's land; no duke, baron or
// knight of the house on or next to it; a vassal already there.
enum class RecruitRefusal { none, barredGround, notOwnLand, noNobleNear, occupied };
[[nodiscard]] RecruitRefusal recruitRefusal(const GameState& game, int house, int row, int col);

// Whether the recruiting menu offers the kind: knight, yeoman and archer always,
// the siege engine above difficulty 1, the wizard above difficulty 3.
[[nodiscard]] bool kindOffered(int kind, int difficulty);

// Why key A takes no recruit of the kind once the cell has passed, in the order
// it tests: the difficulty does not offer the kind; a knight when the house has
// given its two noble commands of the year (nobleCommandsUsed, which the orders
// phase counts in its TurnState and the caller counts for itself); the house
// cannot pay the kind's price.
enum class KindRefusal { none, notOffered, nobleCommandsSpent, tooFewDucats };
[[nodiscard]] KindRefusal kindRefusal(const GameState& game, int house, int kind,
                                      int nobleCommandsUsed);
// A knight's recruiting is one of the year's noble commands. Key A counts it as
// soon as the knight is chosen, whether or not the house can then pay for it.
[[nodiscard]] constexpr bool usesNobleCommand(int kind) {
    return kind == kKnight;
}

// Pays for a recruit of the kind and puts it on the cell in record s: no order
// yet, no links until it is linked into the house's list.
void placeRecruit(GameState& game, int house, int s, int kind, int row, int col);

// A recruit where recruitRefusal allows one and the house can pay: a record,
// the payment and the place, then the link. Returns the record, or 0 when no
// record is left (nothing charged). A recruit paid for and placed that cannot
// be linked (a damaged list) is reported and its record returned.
int enlistVassal(GameState& game, int house, int kind, int row, int col, ListReports& reports);

// Key A as a whole: the cell's refusal, then the kind's, and the recruit when
// neither refuses. record is the new vassal's, 0 when refused or when no record
// was left (nothing charged then). The caller counts a knight's noble command.
struct Recruit {
    RecruitRefusal cell = RecruitRefusal::none;
    KindRefusal kind = KindRefusal::none;
    int record = 0;
};
Recruit recruit(GameState& game, int house, int kind, int row, int col, int nobleCommandsUsed,
                ListReports& reports);

}  // namespace seneschal
