/*
 * Switches writing and display to a report's page and back to page 0. The constructor saves the
 * cursor state and waitAndReturn restores it; no destructor does, so each report must end with
 * that call.
 */
#include "reports/ReportPage.h"

namespace seneschal {

ReportPage::ReportPage(Phase& phase, int p, bool showCursor)
    : phase_(phase), cursorWasShown_(phase.io.display.cursorShown()) {
    TextDisplay& display = phase.io.display;
    display.setActivePage(p);
    display.setShownPage(p);
    display.showCursor(showCursor);
}

void ReportPage::waitAndReturn() {
    phase_.turn.key = phase_.io.keyboard.readKey();
    TextDisplay& display = phase_.io.display;
    display.setActivePage(0);
    display.setShownPage(0);
    display.showCursor(cursorWasShown_);
}

}  // namespace seneschal
