#include "year/Campaign.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "state/RuleTables.h"
#include "year/Vassals.h"

namespace seneschal {

bool houseSeat(const GameState& game, int house, MapCell& seat) {
    const VassalTable& t = game.vassals;
    int best = 0;
    int rank = kKindSlots;
    forEachVassal(game, house, [&](int v) {
        const int kind = nobleKind(t.kind[v]) ? t.kind[v] : kKindSlots - 1;
        if (best == 0 || kind < rank) {
            best = v;
            rank = kind;
        }
    });
    if (best == 0) return false;
    seat = {t.row[best], t.col[best]};
    return true;
}

void chooseCampaign(const GameState& game, const HouseView& view, const LevelPlay& play,
                    Campaign& campaign) {
    campaign = {};
    MapCell seat{};
    if (!houseSeat(game, view.house, seat)) return;
    const int houses = housesInPlay(game);
    // The nearest cell of each kind of goal: each enemy house's land, nobody's
    // land, the unseen; the distance first, then the first in column order.
    constexpr int kFree = 0;
    constexpr int kUnseenGoal = kHouseSlots;
    std::array<int, kHouseSlots + 1> nearest{};
    std::array<MapCell, kHouseSlots + 1> where{};
    nearest.fill(kMaxMapRows + kMaxMapCols);
    // The goal a seen cell of each owner's land is (-1: none), and each row's
    // and column's distance from the seat's, as mapDistance counts them.
    std::array<int, kHouseSlots> goalOf{};
    for (int owner = 0; owner < kHouseSlots; ++owner) {
        const bool goal = owner != view.house && (owner == 0 || enemyOf(game, view.house, owner));
        goalOf[owner] = !goal ? -1 : owner == 0 ? kFree : owner;
    }
    std::array<int, kMaxMapRows> rowDistance{};
    std::array<int, kMaxMapCols> colDistance{};
    for (int r = 0; r < game.mapRows; ++r) {
        const int d = std::abs(r - seat.row);
        rowDistance[r] = std::min(d, game.mapRows - d);
    }
    for (int c = 0; c < game.mapCols; ++c) {
        const int d = std::abs(c - seat.col);
        colDistance[c] = std::min(d, game.mapCols - d);
    }
    // The rows at each distance from the seat's row, and within it.
    std::array<uint64_t, kMaxMapRows> rowsAt{};
    for (int r = 0; r < game.mapRows; ++r) rowsAt[rowDistance[r]] |= uint64_t{1} << r;
    std::array<uint64_t, kMaxMapRows> rowsWithin{};
    for (int d = 0; d < kMaxMapRows; ++d)
        rowsWithin[d] = (d > 0 ? rowsWithin[d - 1] : 0) | rowsAt[d];
    // The nearest cell of the kind among the cells, column by column: in a
    // column, the rows no farther than the column itself all lie as far as it
    // (the first of them first); past it, the nearest row.
    const auto lookFor = [&](int kind, const std::array<uint64_t, kMaxMapCols>& cells) {
        for (int c = 0; c < game.mapCols; ++c) {
            const uint64_t rows = cells[c];
            const int across = colDistance[c];
            if (rows == 0 || across >= nearest[kind]) continue;
            int d = across;
            uint64_t found = rows & rowsWithin[across];
            while (found == 0 && ++d < nearest[kind] && d < kMaxMapRows) found = rows & rowsAt[d];
            if (found == 0) continue;
            nearest[kind] = d;
            where[kind] = {std::countr_zero(found), c};
        }
    };
    for (int owner = 0; owner < kHouseSlots; ++owner) {
        if (goalOf[owner] >= 0) lookFor(goalOf[owner], view.seenLand[owner]);
    }
    lookFor(kUnseenGoal, view.unseen);
    int chosen = -1;
    for (int h = 1; h <= houses; ++h) {
        if (nearest[h] > kMaxMapRows + kMaxMapCols - 1) continue;
        if (chosen < 0) {
            chosen = h;
            continue;
        }
        // The weakest house it knows of, by what the tables show; else the nearest.
        const bool better = play.picksItsEnemy ? game.houseStrength[h] < game.houseStrength[chosen]
                                               : nearest[h] < nearest[chosen];
        if (better) chosen = h;
    }
    if (chosen < 0 && nearest[kFree] < kMaxMapRows + kMaxMapCols) chosen = kFree;
    if (chosen < 0 && nearest[kUnseenGoal] < kMaxMapRows + kMaxMapCols) chosen = kUnseenGoal;
    if (chosen < 0) return;
    campaign.any = true;
    campaign.goal = where[chosen];
    campaign.enemy = chosen >= 1 && chosen <= houses ? chosen : 0;
}

}  // namespace seneschal
