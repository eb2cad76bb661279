/*
 * Finds a field's index in kKnownFields by name, and turns such an index into a span over the
 * numbers inside the GameState itself, so that writing through the span changes the state. Both
 * fieldNumbers overloads go through one template, which keeps the reading and the writing side on
 * the same storage.
 */
#include "state/StateFields.h"

#include <algorithm>
#include <type_traits>

namespace seneschal {

namespace {

// One body for the const and the mutable state.
template <typename Game>
auto numbersOf(Game& game, int field) {
    using Value = std::remove_reference_t<decltype(game.terrain[0])>;
    using Span = std::span<Value>;
    if (field < 0 || field >= static_cast<int>(kKnownFields.size())) return Span{};
    const std::string_view name = kKnownFields[field].name;
    auto& v = game.vassals;
    if (name == "terrain") return Span(game.terrain);
    if (name == "occupant") return Span(game.occupant);
    // A scalar is given as a span of one number, so callers can loop over it like a table.
    if (name == "freeSlotCount") return Span(&game.freeSlotCount, 1);
    if (name == "freeSlots") {
        // The clamp keeps the span inside the array whatever the stored length: 0 gives 1 entry
        // and 5000 gives 4096. Code that fills freeSlots must set freeSlotsLength before it asks
        // for the span.
        const int length = std::clamp(game.freeSlotsLength, 1, kFreeSlotsCapacity);
        return Span(game.freeSlots.data(), static_cast<size_t>(length));
    }
    if (name == "row") return Span(v.row);
    if (name == "col") return Span(v.col);
    if (name == "kind") return Span(v.kind);
    if (name == "next") return Span(v.next);
    if (name == "prev") return Span(v.prev);
    if (name == "orderRow") return Span(v.orderRow);
    if (name == "orderCol") return Span(v.orderCol);
    if (name == "house") return Span(v.house);
    if (name == "orderDir") return Span(v.orderDir);
    if (name == "houseStrength") return Span(game.houseStrength);
    if (name == "ducats") return Span(game.ducats);
    if (name == "fief") return Span(game.fief);
    if (name == "urbanHoldings") return Span(game.urbanHoldings);
    if (name == "houseTotal") return Span(game.houseTotal);
    if (name == "houseControl") return Span(game.houseControl);
    if (name == "standing") return Span(game.standing);
    if (name == "recruitCost") return Span(game.recruitCost);
    if (name == "nextUnusedSlot") return Span(&game.nextUnusedSlot, 1);
    if (name == "dispatchCount") return Span(&game.dispatchCount, 1);
    if (name == "houseCount") return Span(&game.houseCount, 1);
    if (name == "mapRows") return Span(&game.mapRows, 1);
    if (name == "mapCols") return Span(&game.mapCols, 1);
    if (name == "difficulty") return Span(&game.difficulty, 1);
    if (name == "alliance") return Span(game.alliance);
    return Span{};  // houseName holds texts
}

}  // namespace

int knownFieldIndex(std::string_view name) {
    // Names are compared exactly, upper and lower case included.
    for (size_t i = 0; i < kKnownFields.size(); ++i) {
        if (kKnownFields[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::span<int16_t> fieldNumbers(GameState& game, int field) {
    return numbersOf(game, field);
}

std::span<const int16_t> fieldNumbers(const GameState& game, int field) {
    return numbersOf(game, field);
}

}  // namespace seneschal
