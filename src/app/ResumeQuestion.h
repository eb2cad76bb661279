// The question a start asks when it finds the journal of an unfinished phase
// of its state, "Go on where it stopped? [Y/n]", answered with one key: in the
// terminal before the game takes it over, or on a page of the window's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/TextDisplay.h"

namespace seneschal {

enum class ResumeAnswer : uint8_t {
    none,    // not an answer: the question waits on
    yes,     // Y, Enter, space
    no,      // N: start afresh (the journal is kept aside)
    notNow,  // ESC, Q, Ctrl-C: start nothing, the journal stays as it is
};

[[nodiscard]] ResumeAnswer resumeAnswerOf(int key);

// The question as a page of its own, for the window: page 0 of display.
void drawResumeQuestion(TextDisplay& display, const std::string& statePath, size_t keyCount);

}  // namespace seneschal
