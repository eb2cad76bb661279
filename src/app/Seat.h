// What a way of playing brings to the game session: the screen the orders are
// given on and the speaker, opened once and kept from the first year to the
// last, and the question of an unfinished phase, asked where the player looks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frontend/LiveFrontEnd.h"
#include "platform/Speaker.h"
#include "platform/TextDisplay.h"

namespace seneschal {

// The player answered the question of an unfinished phase with "not now":
// nothing starts, and the program ends with this status.
struct NotNow {
    int status;
};

// How the session plays on a seat. A player's seat (the terminal, the
// window) keeps every default; the headless run, which a script drives and
// nobody watches, turns them off.
struct SeatWays {
    // An orders journal is kept, and so the game's lock taken: one player a game.
    bool journal = true;
    // Someone sits at it: the record of the years is read (the last year, the
    // chronicle, the end screen), the installation's help found, an unsaved
    // game rescued and the player told how to go on.
    bool watched = true;
    // The year is played in place, or handed over by starting its program;
    // else the session ends where the orders are saved, naming that program.
    bool playsYear = true;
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
    [[nodiscard]] virtual SeatWays ways() const { return {}; }
    // How the session ended ("left", "handover yup", "next house 2", "keys
    // exhausted"), told once at its end: the headless log's last line.
    virtual void ended(std::string_view how) { (void)how; }
};

}  // namespace seneschal
