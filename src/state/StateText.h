// The text form of a state (docs/state-format.md, "Text form"): a few lines
// that a person can write, with grids of terrain characters and owners and a
// list of vassals that are linked automatically. Printing a state and parsing
// the text gives back the same state and the same field layout, so that
// building a dump gives back the identical file.
#pragma once

#include <string>
#include <string_view>

#include "state/GameState.h"
#include "state/StateFile.h"

namespace seneschal {

// The terrain characters of the grid, by terrain code 0..11.
inline constexpr std::string_view kTerrainChars = ".f~^m*\"#_vtC";

// Parses the text form; on failure error is "line N: what is wrong" and game
// and layout are left as they were.
bool parseStateText(std::string_view text, GameState& game, StateFileLayout& layout,
                    std::string& error);

// The text form of a state. Anything the grids and vassal lines cannot say (a
// damaged list, a value outside the map) is written as raw record and cell lines.
std::string printStateText(const GameState& game, const StateFileLayout& layout);

}  // namespace seneschal
