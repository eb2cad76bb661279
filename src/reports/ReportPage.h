// A report shown on a display page of its own: the play screen on page 0 is
// never touched and comes back as it was when the player presses a key.
#pragma once

#include "state/Phase.h"

namespace seneschal {

class ReportPage {
  public:
    // Makes page p the page written to and shown; the text cursor is hidden
    // unless showCursor says otherwise.
    ReportPage(Phase& phase, int p, bool showCursor = false);
    // Waits for the key that leaves the report (stored in key, not acted on),
    // then shows page 0 again with the text cursor as it was.
    void waitAndReturn();

  private:
    Phase& phase_;
    bool cursorWasShown_;
};

}  // namespace seneschal
