// A house's chronicle of one year: the year's events in words as the house
// may know them (its own in full, the others' where its vassals saw them at
// the moment they happened, pacts and falls for all), the houses that left
// the game, the pacts offered to it, and the standings for all.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "state/GameState.h"
#include "year/YearEvents.h"

namespace seneschal {

// The words of the year after which an offer stands: "Belmont offers a pact: F9 to take it."
[[nodiscard]] std::string pactOfferLine(const GameState& game, int offering);

// The lines of house's chronicle of year gameYear, played from before to
// after with these events; offers are the year's pactOffer (entry 7h + j: h
// offers j). At most `most` lines: beyond them one line says how many more.
void tellYear(const GameState& before, const GameState& after, const YearEvents& events,
              std::span<const int16_t, kAllianceCells> offers, int gameYear, int house, int most,
              std::vector<std::string>& lines);

}  // namespace seneschal
