/*
 * Turns a year's recorded events into the lines one house may read. A copy of the year's starting
 * state is carried forward event by event, so what the house knows is judged against the map and
 * its sight at that moment, not at the year's end. tellYear then adds the news that does not
 * depend on sight, trims the events to the line limit, and appends the result to the caller's
 * lines.
 */
#include "year/Chronicle.h"

#include <memory>

#include "rules/SightRules.h"
#include "year/YearStory.h"

namespace seneschal {

namespace {

// Control bytes become '?', while bytes of 128 and above pass unchanged. An empty name for house 3
// gives "House 3".
std::string nameOf(const GameState& game, int house) {
    std::string name;
    for (const char c : game.houseName[house].view()) {
        const auto b = static_cast<unsigned char>(c);
        name += b >= 32 && b != 127 ? c : '?';
    }
    return name.empty() ? "House " + std::to_string(house) : name;
}

// A fall is already one of the year's events, so tellYear asks this before saying that a house is
// out, lest it be told twice.
bool fellThisYear(const YearEvents& events, int house) {
    for (int i = 0; i < events.count; ++i) {
        if (events.items[i].kind == YearEventKind::fall && events.items[i].house == house)
            return true;
    }
    return false;
}

// The events as the house saw them: the map walked from the year's start
// round by round, the house's sight made again after each round.
void tellEvents(const GameState& before, const YearEvents& events, int house,
                std::vector<std::string>& told) {
    // A copy, because applying the events changes it while before must stay as it was.
    const auto map = std::make_unique<GameState>(before);
    const auto sight = std::make_unique<SightLayer>();
    const auto look = [&] {
        relistHouse(*map, house);
        fillHouseSight(*map, house, *sight);
    };
    look();
    const int lastRound = lastRoundOf(events);
    // One pass more than there are rounds: with a last round of 4, passes 0 to 4 take the rounds
    // and pass 5 takes the events marked kAfterTheRounds.
    for (int round = 0; round <= lastRound + 1; ++round) {
        const int r = round > lastRound ? kAfterTheRounds : round;
        for (int i = 0; i < events.count; ++i) {
            const YearEvent& e = events.items[i];
            if (e.round != r) continue;
            // Asked before the event is applied, with the sight made at the end of the previous
            // pass; the sentence is worded after it, from the changed map.
            const bool known = houseMayKnow(e, house, *sight, *map);
            // Applied even when the house may not know of it, or later events would be judged on a
            // map that is out of step.
            applyYearEvent(*map, e);
            if (!known) continue;
            std::string sentence = eventSentence(*map, e);
            if (!sentence.empty()) told.push_back(std::move(sentence));
        }
        look();
    }
}

}  // namespace

std::string pactOfferLine(const GameState& game, int offering) {
    return nameOf(game, offering) + " offers a pact: F9 to take it.";
}

void tellYear(const GameState& before, const GameState& after, const YearEvents& events,
              std::span<const int16_t, kAllianceCells> offers, int gameYear, int house, int most,
              std::vector<std::string>& lines) {
    std::vector<std::string> told;
    tellEvents(before, events, house, told);
    if (events.dropped > 0) {
        std::string more = std::to_string(events.dropped);
        more += " more events of the year found no room in its record.";
        told.push_back(std::move(more));
    }
    // After the events, what every house is told: who left, the offers, the standings.
    std::vector<std::string> tail;
    const int houses = after.houseCount;
    for (int h = 1; h <= houses; ++h) {
        if (before.standing[h] >= 1 && after.standing[h] < 1 && !fellThisYear(events, h)) {
            tail.push_back(nameOf(after, h) + " is out of the game.");
        }
    }
    for (int h = 1; h <= houses; ++h) {
        // A row for each offering house: with 7 slots, house 3's offer to house 2 is entry 23.
        if (offers[kHouseSlots * h + house] == 1) tail.push_back(pactOfferLine(after, h));
    }
    std::string standings = "Standings:";
    for (int place = 1; place <= houses; ++place) {
        for (int h = 1; h <= houses; ++h) {
            // Houses sharing a place are listed in number order; one whose standing is 0 matches
            // no place and is left out.
            if (after.standing[h] != place) continue;
            standings += ' ';
            standings += std::to_string(place);
            standings += ' ';
            standings += nameOf(after, h);
            standings += ' ';
            standings += std::to_string(after.houseTotal[h]);
            standings += ',';
        }
    }
    if (standings.back() == ',') standings.back() = '.';
    tail.push_back(standings);

    // The heading, the events that fit, a line for those that do not, the tail.
    const long room = static_cast<long>(most) - 1 - static_cast<long>(tail.size());
    // With most 20 and a tail of 3, room is 16: of 18 events 15 are kept and the line after them
    // says 3 more, 20 lines with the heading.
    if (static_cast<long>(told.size()) > room && room >= 1) {
        const size_t kept = static_cast<size_t>(room - 1);
        const size_t more = told.size() - kept;
        told.resize(kept);
        told.push_back("... and " + std::to_string(more) + " more events.");
    }
    lines.push_back("Year " + std::to_string(gameYear));
    for (std::string& line : told) lines.push_back(std::move(line));
    for (std::string& line : tail) lines.push_back(std::move(line));
}

}  // namespace seneschal
