#include "reports/Summary.h"

#include <string_view>

#include "reports/HelpImage.h"
#include "reports/ReportPage.h"
#include "reports/RowTemplate.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

constexpr int kHelpPage = 1;
// glyph, name, movement chance, movement cost
constexpr std::string_view kTerrainRow = "   !  \\      \\     ###    ## ";
// glyph, name, price, sight
constexpr std::string_view kVassalRow = "   !  \\      \\     ###      ## ";

void writeHeading(Phase& phase, int row, int col, std::string_view text) {
    locate(phase, row, col);
    print(phase, text);
    blankToMessageEnd(phase);
}

void writeTerrainRows(Phase& phase) {
    // Ramparts and the second clear have no row; row 11 stays empty between the
    // natural terrains and the built ones.
    for (const int t :
         {kClear, kForest, kStream, kMountain, kMarsh, kFire, kStumps, kVillage, kTown, kCastle}) {
        setColours(phase, terrainBrightColour(t), kBlack);
        locate(phase, t <= kStumps ? t + 4 : t + 3, 2);
        printRowTemplate(phase, kTerrainRow,
                         {MessagePart::character(terrainGlyph[t]), terrainName[t],
                          terrainMoveChance[t], terrainMoveCost[t]});
    }
}

void writeVassalRows(Phase& phase) {
    setColours(phase, kBrightWhite, kBlack);
    writeHeading(phase, 15, 1, "   vassals   ");
    writeHeading(phase, 16, 1, "                   cost   sight ");
    // The caravan is not recruited and has no row; the wizard follows the siege engine.
    for (const int v : {kDuke, kBaron, kKnight, kYeoman, kArcher, kSiege, kWizard}) {
        locate(phase, v <= kSiege ? v + 16 : v + 15, 2);
        printRowTemplate(phase, kVassalRow,
                         {MessagePart::character(kindGlyph[v]), kindName[v],
                          phase.game.recruitCost[v], kindSight[v]});
    }
}

void drawSummary(Phase& phase) {
    setColours(phase, kBrightWhite, kBlack);
    clearScreen(phase);
    writeHeading(phase, 1, 5, "Terrain and Vassal Summary");
    writeHeading(phase, 2, 1, "   terrain        movement  ");
    writeHeading(phase, 3, 1, "                % chance  cost");
    writeTerrainRows(phase);
    writeVassalRows(phase);
}

}  // namespace

void showSummaryOrHelp(Phase& phase) {
    // The text cursor stays as it is until it waits on row 24 below.
    ReportPage page(phase, kHelpPage, phase.io.display.cursorShown());
    // The page fills with the colours in force: the house's colour in the command loop.
    clearScreen(phase);
    locate(phase, 2, 1);
    print(phase, "(T)errain & units or (C)ommands?");
    phase.turn.key = phase.io.keyboard.readKey();
    if (phase.turn.key == 'T') {
        drawSummary(phase);
    } else {
        loadHelpImage(phase);
    }
    locate(phase, 24, 1);
    phase.io.display.showCursor(true);
    page.waitAndReturn();
}

}  // namespace seneschal
