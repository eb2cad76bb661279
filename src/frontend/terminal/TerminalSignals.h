// The signals of a game in a terminal. A signal that ends the game (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) and a resize only set a flag and wake the key
// wait, so that the front end restores the terminal in the ordinary way.
// Going on after a stop counts as a resize. When
// the game cannot get there (a second ending signal, a crash, an exception
// that nobody catches), the handler puts the terminal back itself with the
// few calls that are safe inside a signal handler, and the process ends.
#pragma once

#include <termios.h>

#include <string_view>

namespace seneschal::terminalsignals {

// Installs the handlers. tty is the terminal's file descriptor and shellModes
// its modes before the game changed them. False when the wake-up pipe could
// not be made.
bool install(int tty, const termios& shellModes);
// What puts the terminal's screen back: plain colours, its cursor, the end of
// the alternate screen.
void setRestoreText(std::string_view restoreText);
// Puts back the handlers that were there before.
void uninstall();

// The signal that asks the game to end, or 0.
[[nodiscard]] int pendingStop();
// True once after each resize of the terminal, and after the game has been
// stopped (Ctrl-Z) and goes on: then the screen is drawn afresh.
[[nodiscard]] bool takeResize();
// Readable after any of these signals: wait on it beside the terminal.
[[nodiscard]] int wakeFd();
void drainWake();

// The terminal restored with async-signal-safe calls only.
void emergencyRestore();

}  // namespace seneschal::terminalsignals
