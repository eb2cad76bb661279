// A vassal's change of kind where its record stands, as an elevation (key E)
// and a siege engine's making and unmaking (key S) both change it.
#pragma once

#include "state/GameState.h"

namespace seneschal {

// Whether record v may take the new kind: a kind of the rule tables, on a
// record that stands on the map. A damaged record fails, and nothing changes.
[[nodiscard]] bool kindChangeFits(const GameState& game, int v, int newKind);

// Gives record v of house a new kind where the record stands: its kind, and the
// occupant code of its cell. False, with nothing changed, when kindChangeFits is not.
bool changeVassalKind(GameState& game, int house, int v, int newKind);

}  // namespace seneschal
