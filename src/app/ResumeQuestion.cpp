/*
 * Maps a key to an answer and draws the question on page 0; the two share no state, so reading
 * keys and asking again on ResumeAnswer::none is up to the caller.
 */
#include "app/ResumeQuestion.h"

namespace seneschal {

ResumeAnswer resumeAnswerOf(int key) {
    switch (key) {
        case 'y':
        case 'Y':
        case '\r':
        case '\n':
        case ' ':
            return ResumeAnswer::yes;
        case 'n':
        case 'N':
            return ResumeAnswer::no;
        case 27:
        case 3:
        case 'q':
        case 'Q':
            return ResumeAnswer::notNow;
        default:
            return ResumeAnswer::none;
    }
}

void drawResumeQuestion(TextDisplay& display, const std::string& statePath, size_t keyCount) {
    display.setActivePage(0);
    display.setShownPage(0);
    display.setBorder(kBlack);
    display.setColours(kLightGrey, kBlack);
    display.clear();
    const auto line = [&](int row, std::string_view text) {
        display.locate(row, 2);
        display.print(text.substr(0, kScreenCols - 2));
    };
    // A long path shows its end, where the game's own name is.
    constexpr size_t kRoom = kScreenCols - 2;
    // The two dots count towards the room: if kRoom were 38, a path of 50 characters would lose
    // its first 14 and show ".." with the last 36.
    const std::string shown = statePath.size() <= kRoom
                                  ? statePath
                                  : ".." + statePath.substr(statePath.size() - kRoom + 2);
    line(8, "The orders phase of");
    display.setColours(kBrightWhite, kBlack);
    line(9, shown);
    display.setColours(kLightGrey, kBlack);
    line(10, "stopped after " + std::to_string(keyCount) + (keyCount == 1 ? " key." : " keys."));
    line(14, "N starts afresh (the journal is kept");
    line(15, "as .journal.old); ESC starts nothing.");
    display.setColours(kYellow, kBlack);
    // Printed after the lower rows 14 and 15, so that the cursor is left behind the question when
    // it is switched on.
    line(12, "Go on where it stopped? [Y/n] ");
    display.showCursor(true);
}

}  // namespace seneschal
