// The year's record told: its events put on a map round by round, whether a
// house may know of an event (its own in full, the others' where its vassals
// saw them, pacts and falls for all), and each event in words. The view of
// the last year draws by it, and the chronicle is written by it.
#pragma once

#include <array>
#include <string>

#include "state/GameState.h"
#include "state/SightLayer.h"
#include "year/YearEvents.h"

namespace seneschal {

// One event put on the map: a vassal moved, captured or shot, land taken, a fire.
void applyYearEvent(GameState& game, const YearEvent& event);

// The events of the rounds up to lastRound (kAfterTheRounds for all) put on the map.
void applyYearEvents(GameState& game, const YearEvents& events, int lastRound);

// The house's vassal list made again from the map (record after record from
// the first free one), so that its sight can be filled on a map the events
// have changed; the other houses' lists are left as they were.
void relistHouse(GameState& game, int house);

// Whether the house may know of the event, with its sight at the moment it happened.
[[nodiscard]] bool houseMayKnow(const YearEvent& event, int house, const SightLayer& sight,
                                const GameState& game);

// The last round of movement the events hold (0 for none).
[[nodiscard]] int lastRoundOf(const YearEvents& events);

// The event in a sentence, with the houses' names and the cells ("Belmont's
// knight attacked Arden's yeoman at 9 26 and took it."); empty for an event
// told by no words (a step, a step held up, a fire burnt out, stumps grown).
[[nodiscard]] std::string eventSentence(const GameState& game, const YearEvent& event);

// The event in at most 40 characters, by the houses' initials, for the
// view's rows ("A knight took B archer"), written into out without taking
// memory; false, with out untouched, for an event told by no words.
bool eventShortLine(const GameState& game, const YearEvent& event, std::array<char, 41>& out);

}  // namespace seneschal
