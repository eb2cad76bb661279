// The outward reference player: every year it recruits whatever it can afford
// beside its nobles, the kinds in turn, and sends every vassal outward, away
// from its duke, as far as key 0 allows (distance 9). The duke holds.
#include <cstdlib>

#include "state/RuleTables.h"
#include "tournament/Desk.h"
#include "tournament/Players.h"

namespace seneschal::tournament {

namespace {

constexpr int kFarthest = 9;
constexpr int kHold = 5;
constexpr std::array<int, 4> kRecruitOrder{kKnight, kYeoman, kArcher, kSiege};

// The shortest signed way from a to b along a wrapping axis of the size.
int towards(int from, int to, int size) {
    int d = wrapIndex(to - from, size);
    if (2 * d > size) d -= size;
    return d;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// The keypad digit of the step from a away from b; 5 when they share the cell.
int awayFrom(const HouseView& view, MapCell a, MapCell b) {
    const int dr = -sign(towards(a.row, b.row, view.rows()));
    const int dc = -sign(towards(a.col, b.col, view.cols()));
    for (int digit = 1; digit <= 9; ++digit) {
        if (dirRowStep[digit] == dr && dirColStep[digit] == dc) return digit;
    }
    return kHold;
}

void recruitAround(Desk& desk, MapCell noble, int& next) {
    for (int digit = 1; digit <= 9; ++digit) {
        if (digit == kHold) continue;
        const MapCell cell =
            desk.view().wrap(noble.row + dirRowStep[digit], noble.col + dirColStep[digit]);
        // The kinds in turn, each tried once, from the one after the last taken.
        for (int tries = 0; tries < static_cast<int>(kRecruitOrder.size()); ++tries) {
            const int kind = kRecruitOrder[next];
            next = (next + 1) % static_cast<int>(kRecruitOrder.size());
            if (kind == kKnight && desk.nobleCommandsLeft() == 0) continue;
            if (desk.ducats() < desk.recruitCost(kind)) continue;
            if (desk.recruit(cell, kind)) break;
        }
    }
}

}  // namespace

void playOutward(Desk& desk) {
    int next = 0;
    for (const OwnVassal& v : desk.vassals()) {
        if (v.kind >= kDuke && v.kind <= kKnight) recruitAround(desk, v.at, next);
    }
    const std::vector<OwnVassal> vassals = desk.vassals();
    MapCell seat = vassals.empty() ? MapCell{0, 0} : vassals.front().at;
    for (const OwnVassal& v : vassals) {
        if (v.kind == kDuke) seat = v.at;
    }
    for (const OwnVassal& v : vassals) {
        const int direction = awayFrom(desk.view(), v.at, seat);
        (void)desk.order(v.at, direction, kFarthest);
    }
}

}  // namespace seneschal::tournament
