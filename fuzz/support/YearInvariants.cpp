/*
 * Recounts what a played year has settled and returns the first disagreement as a line of text, or
 * an empty string. lookBeforeYear has to run on the state before the year, and its result goes to
 * checkYearInvariants with the state after it. Soundness comes first, then the round trip through
 * the file format, the free-slot stack, each house's accounts, the standings and the orders.
 * Houses out of the game are passed over in the accounts and in the count of places.
 */
#include "support/YearInvariants.h"

#include <array>
#include <memory>
#include <vector>

#include "rules/HoldingRules.h"
#include "state/Numbers.h"
#include "state/YearTables.h"
#include "year/Soundness.h"
#include "year/Treasury.h"
#include "year/Vassals.h"

namespace seneschal::fuzz {

namespace {

std::string house(int h) {
    return "house " + std::to_string(h) + "'s ";
}

// Houses out of the game are looked at too, and 0 passes as a standing.
bool standingsInRange(const GameState& g) {
    for (int h = 1; h <= housesInPlay(g); ++h) {
        if (g.standing[h] < 0 || g.standing[h] > g.houseCount) return false;
    }
    return true;
}

// The state written and read back: it loads, and says the same again.
std::string checkReload(const GameState& g, const StateFileLayout& layout) {
    // The second encoding uses the layout that was read back, so a layout that does not survive
    // the trip shows up as different bytes as well.
    const std::vector<uint8_t> bytes = encodeState(g, layout);
    auto again = std::make_unique<GameState>();
    StateFileLayout againLayout;
    std::string error;
    if (!decodeState(bytes, *again, againLayout, error)) return "the state does not load: " + error;
    if (encodeState(*again, againLayout) != bytes) return "the state loads as another state";
    return {};
}

std::string checkAccounts(const GameState& g, int h) {
    const HouseCount n = countHouse(g, h);
    // The recount goes through sat16 before it is compared, because the accounts are stored that
    // way; a raw count would differ wherever sat16 changes it.
    if (g.fief[h] != sat16(n.fief)) return house(h) + "fief differs from the cells it holds";
    if (g.houseStrength[h] != sat16(n.strength))
        return house(h) + "strength differs from the recount of its list";
    // A town counts as a village too: one castle, one town and two villages make kChateauUnit +
    // kTownUnit + 3 * kVillageUnit.
    const int units =
        n.castles * kChateauUnit + n.towns * kTownUnit + (n.villages + n.towns) * kVillageUnit;
    if (g.urbanHoldings[h] != sat16(units))
        return house(h) + "urban holdings differ from its villages, towns and castles";
    if (g.houseTotal[h] != sat16(totalOf(n, g.ducats[h])))
        return house(h) + "total differs from its strength, treasury and fief";
    return {};
}

// The houses in the game stand 1..N, each place once.
std::string checkStandings(const GameState& g, const BeforeYear& before) {
    std::array<int, kHouseSlots> taken{};
    int inPlay = 0;
    for (int h = 1; h <= housesInPlay(g); ++h) {
        if (!inGame(g, h)) continue;
        ++inPlay;
        // This bound comes before the standing is used as an index into taken.
        if (g.standing[h] > g.houseCount) return house(h) + "standing is beyond houseCount";
        if (taken[g.standing[h]]++ != 0) return house(h) + "standing is another's too";
    }
    // Distinct standings may still leave a gap: three houses at 1, 2 and 4 of a houseCount of 4
    // pass the loop above, but place 3 is empty. A standing of 0 is found the same way.
    for (int place = 1; place <= inPlay; ++place) {
        if (taken[place] == 0) return "no house stands at place " + std::to_string(place);
    }
    // Asked only if it held before the year, so that a standing already out of range at the start
    // is not blamed on the year.
    if (before.standingsInRange && !standingsInRange(g)) return "a standing left 0..houseCount";
    return {};
}

}  // namespace

BeforeYear lookBeforeYear(const GameState& game) {
    return {standingsInRange(game)};
}

std::string checkYearInvariants(const GameState& g, const StateFileLayout& layout,
                                const BeforeYear& before) {
    if (std::string problem = unsoundness(g); !problem.empty()) return "unsound: " + problem;
    if (std::string problem = checkReload(g, layout); !problem.empty()) return problem;
    // Entries start at index 1, so the count is also the index of the top one and must stay below
    // the length; a length of 1 leaves room for none.
    if (g.freeSlotsLength < 1 || g.freeSlotsLength > kFreeSlotsCapacity || g.freeSlotCount < 0 ||
        g.freeSlotCount >= g.freeSlotsLength)
        return "the free-slot count is outside the stack";
    for (int h = 1; h <= housesInPlay(g); ++h) {
        if (!inGame(g, h)) continue;
        if (std::string problem = checkAccounts(g, h); !problem.empty()) return problem;
    }
    if (std::string problem = checkStandings(g, before); !problem.empty()) return problem;
    const VassalTable& t = g.vassals;
    // The first housesInPlay records are not looked at. An order is gone only when row and column
    // are both -1.
    for (int s = housesInPlay(g) + 1; s < kRecords; ++s) {
        if (t.kind[s] != kNoVassal && (t.orderRow[s] != -1 || t.orderCol[s] != -1))
            return "record " + std::to_string(s) + " still has an order";
    }
    return {};
}

}  // namespace seneschal::fuzz
