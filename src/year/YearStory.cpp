/*
 * Replays recorded events on a map and puts them into words. The replay changes only the occupant
 * codes and terrain of cells, so the vassal table no longer matches the map until relistHouse
 * rebuilds one house's list, from which its sight for houseMayKnow can be filled. Events must be
 * applied in recorded order, since a won fight clears the loser and leaves the winner's move to a
 * later step. The long and short wordings follow the same event kinds, so a kind given words in
 * one needs them in the other.
 */
#include "year/YearStory.h"

#include <cstdio>

#include "rules/SightRules.h"
#include "state/MapCell.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Kind 0 in an occupant code means land without a vassal, so writing this code to a cell also
// removes whoever stood there. House 0 gives nobody's land.
int16_t landOf(int house) {
    return static_cast<int16_t>(occupantCode(house, 0));
}

bool onMap(const GameState& game, int row, int col) {
    return row >= 0 && row < game.mapRows && col >= 0 && col < game.mapCols;
}

// Guards the houseName lookups: an event that concerns no house leaves its house fields at 0,
// which must not be taken for a name's index.
bool aHouse(int house) {
    return house >= 1 && house <= kMaxHouses;
}

// A name as the words carry it: the bytes that are no characters of a line
// (line ends, controls) stand as '?'.
std::string nameOf(const GameState& game, int house) {
    if (!aHouse(house)) return "Someone";
    std::string name;
    for (const char c : game.houseName[house].view()) {
        // Through unsigned char, bytes from 128 up compare as large numbers and are kept; as a
        // signed char they would be negative and turn into '?'.
        const auto b = static_cast<unsigned char>(c);
        name += b >= 32 && b != 127 ? c : '?';
    }
    return name.empty() ? "House " + std::to_string(house) : name;
}

std::string possessive(const GameState& game, int house) {
    return nameOf(game, house) + "'s";
}

// Stricter than nameOf: a byte from 128 up becomes '?' too, so the short lines get one printable
// ASCII character for each house.
char initialOf(const GameState& game, int house) {
    if (!aHouse(house)) return '?';
    const auto c = static_cast<unsigned char>(game.houseName[house].initial());
    return c >= 32 && c < 127 ? static_cast<char>(c) : '?';
}

// Kind 0 is land, not a vassal, so it gets the general word, as an unknown kind does. The result
// is a view, which lets eventShortLine use it without building a string.
std::string_view kindView(int kind) {
    return knownKind(kind) && kind > 0 ? kindName[kind] : std::string_view("vassal");
}

std::string kindText(int kind) {
    return std::string(kindView(kind));
}

// " 9 26": the cell as the dispatches give it.
std::string at(int row, int col) {
    return " at " + std::to_string(row) + " " + std::to_string(col);
}

}  // namespace

void applyYearEvent(GameState& game, const YearEvent& e) {
    switch (e.kind) {
        case YearEventKind::step:
            if (!onMap(game, e.row, e.col)) return;
            // The cell left behind is written first and the cell entered last, so the vassal stays
            // on the map even if both are the same cell.
            if (onMap(game, e.fromRow, e.fromCol)) {
                game.occupantAt(e.fromRow, e.fromCol) = landOf(e.house);
            }
            game.occupantAt(e.row, e.col) =
                static_cast<int16_t>(occupantCode(e.house, e.vassalKind));
            return;
        case YearEventKind::fight:
            // The loser is taken off the map; a winning attacker's step follows.
            if (e.won != 0) {
                // Only the defender goes here. If house 1 at (9, 25) beats house 2 at (9, 26), the
                // latter becomes house 2's empty land; the step then puts the attacker there and
                // leaves (9, 25) as house 1's land.
                if (onMap(game, e.row, e.col)) game.occupantAt(e.row, e.col) = landOf(e.other);
            } else if (onMap(game, e.fromRow, e.fromCol)) {
                game.occupantAt(e.fromRow, e.fromCol) = landOf(e.house);
            }
            return;
        case YearEventKind::shot:
            if (onMap(game, e.row, e.col)) game.occupantAt(e.row, e.col) = landOf(e.other);
            return;
        case YearEventKind::fireSpread:
            if (onMap(game, e.row, e.col)) game.terrainAt(e.row, e.col) = kFire;
            return;
        case YearEventKind::burntOut:
            if (onMap(game, e.row, e.col)) game.terrainAt(e.row, e.col) = kClear;
            return;
        case YearEventKind::regrown:
            if (onMap(game, e.row, e.col)) game.terrainAt(e.row, e.col) = kForest;
            return;
        case YearEventKind::fall:
            // The fallen house's land goes to the house that took it, or to nobody.
            for (int c = 0; c < game.mapCols; ++c) {
                for (int r = 0; r < game.mapRows; ++r) {
                    // Ownership is read from the map as replayed so far, so cells lost earlier
                    // stay with their new owners. Vassals of the fallen house still standing
                    // vanish with the same write.
                    if (ownerOf(game.occupantAt(r, c)) == e.house)
                        game.occupantAt(r, c) = landOf(e.other);
                }
            }
            return;
        case YearEventKind::heldUp:
        case YearEventKind::holdingTaken:  // the step that follows takes the cell
        case YearEventKind::pactMade:
        case YearEventKind::pactBroken:
        case YearEventKind::upkeep:
            return;
    }
}

void applyYearEvents(GameState& game, const YearEvents& events, int lastRound) {
    for (int i = 0; i < events.count; ++i) {
        const YearEvent& e = events.items[i];
        // Events after the rounds rank as 256, above every numbered round. With lastRound 3,
        // rounds 0 to 3 are applied and these are left out; with 0, only what came before the
        // movement.
        const int round = e.round == kAfterTheRounds ? 256 : e.round;
        const int last = lastRound == kAfterTheRounds ? 256 : lastRound;
        if (round <= last) applyYearEvent(game, e);
    }
}

// The list is linked by record number: next[house] is its head, 0 its end, and last the record to
// which the next vassal is tied. Its order is column by column, top to bottom, not that of the old
// list.
void relistHouse(GameState& g, int house) {
    VassalTable& t = g.vassals;
    t.next[house] = 0;
    int last = house;
    int record = kHouseSlots;
    for (int c = 0; c < g.mapCols; ++c) {
        // When the table is full the scan stops taking vassals, and those on later cells are left
        // out of the list.
        for (int r = 0; r < g.mapRows && record < kRecords; ++r) {
            const int code = g.occupantAt(r, c);
            if (ownerOf(code) != house || kindOf(code) == 0) continue;
            t.row[record] = static_cast<int16_t>(r);
            t.col[record] = static_cast<int16_t>(c);
            t.kind[record] = static_cast<int16_t>(kindOf(code));
            t.house[record] = static_cast<int16_t>(house);
            t.next[record] = 0;
            t.next[last] = static_cast<int16_t>(record);
            last = record++;
        }
    }
}

// The house must be 1 or more: 0 would match the unused house fields of events such as fires.
bool houseMayKnow(const YearEvent& e, int house, const SightLayer& sight, const GameState& game) {
    if (e.house == house || e.other == house) return true;
    if (e.kind == YearEventKind::fall || e.kind == YearEventKind::pactMade ||
        e.kind == YearEventKind::pactBroken)
        return true;
    // Refused before the sight test, because an event whose row and col were left at 0 would
    // otherwise be judged by the cell (0, 0).
    if (e.kind == YearEventKind::upkeep) return false;  // a house's own accounts
    if (!onMap(game, e.row, e.col)) return false;
    return sightAt(sight, e.row, e.col) != kUnseen;
}

int lastRoundOf(const YearEvents& events) {
    int last = 0;
    for (int i = 0; i < events.count; ++i) {
        const int r = events.items[i].round;
        // The mark for after the rounds is 255 and would win every comparison, so it is passed
        // over.
        if (r != kAfterTheRounds && r > last) last = r;
    }
    return last;
}

std::string eventSentence(const GameState& game, const YearEvent& e) {
    // Both phrases are built before the kind is known. That works for events without a second
    // house too, as nameOf answers 0 with "Someone" and kindText with "vassal".
    const std::string who = possessive(game, e.house) + " " + kindText(e.vassalKind);
    const std::string whom = possessive(game, e.other) + " " + kindText(e.otherKind);
    switch (e.kind) {
        case YearEventKind::fight:
            return who + " attacked " + whom + at(e.row, e.col) +
                   (e.won != 0 ? " and took it." : " and was taken.");
        case YearEventKind::shot:
            return possessive(game, e.house) + " archer" + at(e.fromRow, e.fromCol) + " shot " +
                   whom + at(e.row, e.col) + ".";
        case YearEventKind::holdingTaken:
            return who + " took " + possessive(game, e.other) + " " +
                   std::string(terrainNameOf(e.value)) + at(e.row, e.col) + ".";
        case YearEventKind::fireSpread:
            return "The forest" + at(e.row, e.col) + " caught fire.";
        case YearEventKind::fall:
            return e.other > 0 ? nameOf(game, e.house) + " fell; " + nameOf(game, e.other) +
                                     " took its land."
                               : nameOf(game, e.house) + " fell; its land is nobody's.";
        case YearEventKind::pactMade:
            return nameOf(game, e.house) + " and " + nameOf(game, e.other) + " made a pact.";
        case YearEventKind::pactBroken:
            return nameOf(game, e.house) + " broke its pact with " + nameOf(game, e.other) + ".";
        case YearEventKind::upkeep:
            return nameOf(game, e.house) + " bought " + std::to_string(e.value) +
                   (e.value == 1 ? " cell" : " cells") + " of fief for its urban areas.";
        case YearEventKind::step:
        case YearEventKind::heldUp:
        case YearEventKind::burntOut:
        case YearEventKind::regrown:
            return {};
    }
    // Reached only by a kind value outside the enumeration; it reads as no words, like the quiet
    // kinds above.
    return {};
}

bool eventShortLine(const GameState& game, const YearEvent& e, std::array<char, 41>& out) {
    // Writes at most 40 characters and the closing zero, cutting off anything longer. It returns
    // true so that each case can write and report in one statement.
    const auto put = [&out](const char* format, auto... values) {
        std::snprintf(out.data(), out.size(), format, values...);
        return true;
    };
    const std::string_view kind = kindView(e.vassalKind);
    const std::string_view other = kindView(e.otherKind);
    // A string_view need not end in a zero, so "%.*s" is given the length, which must be an int.
    const int k = static_cast<int>(kind.size());
    const int o = static_cast<int>(other.size());
    switch (e.kind) {
        case YearEventKind::fight:
            // Both formats take the same arguments in the same order, attacker first: a knight of
            // A attacking an archer of B gives "A knight took B archer" or "A knight lost to B
            // archer".
            return put(e.won != 0 ? "%c %.*s took %c %.*s" : "%c %.*s lost to %c %.*s",
                       initialOf(game, e.house), k, kind.data(), initialOf(game, e.other), o,
                       other.data());
        case YearEventKind::shot:
            return put("%c archer shot %c %.*s", initialOf(game, e.house), initialOf(game, e.other),
                       o, other.data());
        case YearEventKind::holdingTaken: {
            const std::string_view land = terrainNameOf(e.value);
            return put("%c %.*s took %c %.*s", initialOf(game, e.house), k, kind.data(),
                       initialOf(game, e.other), static_cast<int>(land.size()), land.data());
        }
        case YearEventKind::fall:
            return e.other > 0 ? put("House %c fell to %c", initialOf(game, e.house),
                                     initialOf(game, e.other))
                               : put("House %c fell", initialOf(game, e.house));
        case YearEventKind::pactMade:
            return put("%c and %c made a pact", initialOf(game, e.house), initialOf(game, e.other));
        case YearEventKind::pactBroken:
            return put("%c broke its pact with %c", initialOf(game, e.house),
                       initialOf(game, e.other));
        default:
            return false;
    }
}

}  // namespace seneschal
