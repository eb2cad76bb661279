// What a way of playing brings to the game session: the screen the orders are
// given on and the speaker, opened once and kept from the first year to the
// last, and the question of an unfinished phase, asked where the player looks.
#pragma once

#include <cstddef>
#include <string>

#include "frontend/LiveFrontEnd.h"
#include "platform/Speaker.h"
#include "platform/TextDisplay.h"

namespace seneschal {

// The player answered the question of an unfinished phase with "not now":
// nothing starts, and the program ends with this status.
struct NotNow {
    int status;
};

class Seat {
  public:
    virtual ~Seat() = default;
    // Whether to go on from the journal of keyCount keys that an unfinished
    // phase left; throws NotNow when the player starts nothing.
    virtual bool askToResume(size_t keyCount) = 0;
    // Opens the screen on display at the first call, shows display at the
    // next ones. False, with error set, when it cannot be opened.
    virtual bool open(const TextDisplay& display, std::string& error) = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    // Only while open.
    virtual LiveFrontEnd& screen() = 0;
    virtual Speaker& speaker() = 0;
    // Gives the screen and the sound device back, before anything is said to
    // the player; again is harmless.
    virtual void close() = 0;
    // Whether the screen can be had, before a phase's journal is started
    // (the window opens here, so that the question is asked in it). False,
    // with error set, when it cannot.
    virtual bool available(std::string& error) = 0;
};

}  // namespace seneschal
