#include "reports/StrengthTable.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "reports/ReportPage.h"
#include "reports/RowTemplate.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

constexpr int kTablePage = 2;
constexpr std::string_view kHeading = " House    duke     knights   archers";
constexpr std::string_view kSubHeading = "               barons       yeomen";
// A blank and the name in columns 3..10, then one "  ##  " for each of dukes,
// barons, knights, yeomen and archers. One template for the whole row, so that
// a count too wide for its field pushes the rest along the same row.
constexpr std::string_view kHouseRow = " \\      \\  ##    ##    ##    ##    ##  ";
constexpr int kCountedKinds = kArcher;  // kinds 1..5; siege, caravan and wizard are not counted

// kindCount[kind][house], rebuilt on every call.
using KindCount = std::array<std::array<int, kHouseSlots>, kCountedKinds + 1>;

// Scans the records by index, not by list: the head records are skipped, and
// released or never-used records have kind 0.
KindCount countVassals(const GameState& game) {
    KindCount count{};
    const VassalTable& v = game.vassals;
    const int last = std::min<int>(game.nextUnusedSlot, kRecords - 1);
    for (int s = housesInPlay(game) + 1; s <= last; ++s) {
        const int kind = v.kind[s];
        const int house = v.house[s];
        if (kind < kDuke || kind > kCountedKinds || house < 1 || house > kMaxHouses) continue;
        ++count[kind][house];
    }
    return count;
}

void writeHeading(Phase& phase, int row, std::string_view text) {
    locate(phase, row, 2);
    print(phase, text);
    while (phase.io.display.printCol() <= 39) printChar(phase, ' ');
}

}  // namespace

void showHouseStrength(Phase& phase) {
    const GameState& game = phase.game;
    ReportPage page(phase, kTablePage);
    setColours(phase, kBlack, kLightGrey);
    clearScreen(phase);
    setColours(phase, kBrightWhite, kBlack);
    writeHeading(phase, 2, kHeading);
    writeHeading(phase, 3, kSubHeading);

    const KindCount count = countVassals(game);
    const int houses = housesInPlay(game);
    // Every house with a standing gets its row, also one without strength.
    for (int k = 1; k <= houses; ++k) {
        for (int h = 1; h <= houses; ++h) {
            if (game.standing[h] != k) continue;
            setColours(phase, brightColour(h), kBlack);
            locate(phase, 2 * k + 3, 2);
            printRowTemplate(phase, kHouseRow,
                             {game.houseName[h].view(), count[kDuke][h], count[kBaron][h],
                              count[kKnight][h], count[kYeoman][h], count[kArcher][h]});
        }
    }

    page.waitAndReturn();
}

}  // namespace seneschal
