#include "reports/NoblesTable.h"

#include <algorithm>
#include <string_view>

#include "reports/ReportPage.h"
#include "reports/RowTemplate.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

constexpr int kTablePage = 2;
constexpr std::string_view kHeading = " Noble      total      fief       urban";
constexpr std::string_view kSubHeading = "                strength  ducats ";
// name, total, strength, fief, ducats, then the chateaux, towns and villages
constexpr std::string_view kHouseRow = " \\      \\ ##### #### #### #### # ## ##";
// An alliance band gives the name 9 columns; the marks follow.
constexpr std::string_view kBandName = "\\       \\";
constexpr int kBandLastCol = 17;  // the band's blanks reach column c + 17
constexpr uint8_t kFullBlock = 219;

void writeHeadings(Phase& phase) {
    setColours(phase, kBrightWhite, kBlack);
    locate(phase, 2, 1);
    print(phase, kHeading);
    locate(phase, 3, 1);
    print(phase, kSubHeading);
    for (const int code : {kCastle, kTown, kVillage}) {
        printChar(phase, terrainGlyph[code]);
        printChar(phase, ' ');
    }
}

// Rows 5, 7, .. 15 by standing; a house of no strength has no row, and of two
// houses with one standing the higher number is written last, over the other.
void writeHouseRows(Phase& phase) {
    const GameState& game = phase.game;
    const int houses = housesInPlay(game);
    for (int k = 1; k <= houses; ++k) {
        for (int h = 1; h <= houses; ++h) {
            if (game.standing[h] != k || game.houseStrength[h] < 1) continue;
            const int holdings = game.urbanHoldings[h];
            setColours(phase, brightColour(h), kBlack);
            locate(phase, 2 * k + 3, 2);
            printRowTemplate(
                phase, kHouseRow,
                {game.houseName[h].view(), game.houseTotal[h], game.houseStrength[h], game.fief[h],
                 game.ducats[h], holdings / 10000, holdings % 10000 / 100, holdings % 100});
        }
    }
}

void writeLegend(Phase& phase) {
    struct Entry {
        int row;
        Terrain code;
        std::string_view text;
    };
    static constexpr Entry legend[] = {
        {17, kCastle, " = Chateaux"}, {18, kTown, " = Towns  "}, {19, kVillage, " = Villages"}};
    setColours(phase, kBlack, kLightGrey);
    for (const Entry& e : legend) {
        locate(phase, e.row, 20);
        printChar(phase, ' ');
        printChar(phase, terrainGlyph[e.code]);
        print(phase, e.text);
        while (phase.io.display.printCol() <= 37) printChar(phase, ' ');
    }
}

// The band of house slot h: its name, then a block in the colour of each house
// it counts as its ally. Marks that would pass column 40 have no place and are
// not drawn.
void writeAllianceBand(Phase& phase, int h) {
    const GameState& game = phase.game;
    const int first = h % 2 == 1 ? 2 : 22;
    setColours(phase, brightColour(h), kBlack);
    locate(phase, 22 + (h + 1) / 2, first);
    printRowTemplate(phase, kBandName, {game.houseName[h].view()});
    int col = first + static_cast<int>(kBandName.size());
    for (int j = 1; j <= kMaxHouses; ++j) {
        if (game.allianceOf(h, j) <= 0) continue;
        setColours(phase, brightColour(j), kBlack);
        for (const uint8_t mark : {kFullBlock, uint8_t{' '}}) {
            if (col <= kScreenCols) printChar(phase, mark);
            ++col;
        }
    }
    for (; col <= first + kBandLastCol; ++col) printChar(phase, ' ');
}

void writeAlliances(Phase& phase) {
    setColours(phase, kBrightWhite, kBlack);
    locate(phase, 21, 10);
    print(phase, " Current Alliances ");
    // All six slots, whatever the number of houses in the game.
    for (int h = 1; h <= kMaxHouses; ++h) writeAllianceBand(phase, h);
}

}  // namespace

void showNoblesTable(Phase& phase) {
    ReportPage page(phase, kTablePage);
    setColours(phase, kBlack, kLightGrey);
    clearScreen(phase);
    writeHeadings(phase);
    writeHouseRows(phase);
    writeLegend(phase);
    if (phase.game.difficulty >= 3) writeAlliances(phase);
    page.waitAndReturn();
}

}  // namespace seneschal
