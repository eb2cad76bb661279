/*
 * Keeps the pact offers and answers of a year while a house gives its orders, and words them for
 * the player. begin loads the year's tables and has to run first: until then offerNote and take
 * return an empty text. offerNote names the houses whose offers are still open, and take accepts
 * them all at once and marks the answers as changed.
 */
#include "app/PactAnswers.h"

namespace seneschal {

namespace {

// Each byte outside plain ASCII becomes one question mark, so a letter stored in two bytes shows
// as two. An empty name gives "House 3" for house 3.
std::string nameOf(const GameState& game, int house) {
    std::string name;
    for (const char c : game.houseName[house].view()) {
        const auto b = static_cast<unsigned char>(c);
        name += b >= 32 && b < 127 ? c : '?';  // the frame draws plain characters
    }
    return name.empty() ? "House " + std::to_string(house) : name;
}

// "Belmont", "Belmont and Cedric", "Belmont, Cedric and Dunstan".
std::string namesOf(const GameState& game, const std::array<bool, kHouseSlots>& which) {
    std::string names;
    int left = 0;
    for (int h = 1; h <= kMaxHouses; ++h) left += which[h] ? 1 : 0;
    for (int h = 1; h <= kMaxHouses; ++h) {
        if (!which[h]) continue;
        names += nameOf(game, h);
        --left;
        // left counts the names still to come. For three houses it is 2 after the first, giving a
        // comma, 1 after the second, giving "and", and 0 after the last.
        names += left > 1 ? ", " : left == 1 ? " and " : "";
    }
    return names;
}

}  // namespace

void PactAnswers::begin(const GameState& game, const YearRecord& year) {
    // Only the address is kept, so game must outlive the calls that follow.
    game_ = &game;
    offers_ = year.pactOffer;
    answers_ = year.pactAnswer;
    changed_ = false;
}

std::string PactAnswers::offerNote(int house) const {
    if (game_ == nullptr || house < 1 || house > kMaxHouses) return {};
    std::array<bool, kHouseSlots> open{};
    int count = 0;
    for (int h = 1; h <= game_->houseCount; ++h) {
        // A house never sees an offer of its own.
        open[h] = h != house && offered(h, house) && !taken(h, house);
        count += open[h] ? 1 : 0;
    }
    if (count == 0) return {};
    return namesOf(*game_, open) + (count == 1 ? " offers" : " offer") + " a pact: F9 to take it";
}

std::string PactAnswers::take(int house) {
    if (game_ == nullptr || house < 1 || house > kMaxHouses) return {};
    std::array<bool, kHouseSlots> now{};
    int count = 0;
    for (int h = 1; h <= game_->houseCount; ++h) {
        // The reverse of the test in offerNote, so the key takes just the offers that the note
        // names.
        if (h == house || !offered(h, house) || taken(h, house)) continue;
        // The row is the house that answers, the column the one that offered: house 2 taking house
        // 5's pact sets kHouseSlots * 2 + 5.
        answers_[kHouseSlots * house + h] = 1;
        now[h] = true;
        ++count;
        changed_ = true;
    }
    if (count == 0) return "No house offers " + nameOf(*game_, house) + " a pact now";
    return nameOf(*game_, house) + " takes the pact of " + namesOf(*game_, now) +
           ": it holds from the next year";
}

}  // namespace seneschal
