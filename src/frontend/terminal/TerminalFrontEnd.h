// The game in a terminal (ncursesw): shows the display's shown page live and
// feeds the keyboard. It is the game's Keyboard and, for the speaker, its
// Presenter: the screen is brought up to date before every wait. A click on a
// map cell while the command loop waits for a command becomes the digit keys
// that walk the cursor there (platform/MapWalk.h): keys like any others.
//
// The terminal is restored by close() (or the destructor) on every ordinary
// way out. A signal that ends the game (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or a
// terminal that goes away surfaces as TerminalStop from the next wait; the
// caller closes the front end and ends as the signal would have.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/KeyQueue.h"
#include "frontend/LiveFrontEnd.h"
#include "frontend/terminal/KeyDecoder.h"
#include "frontend/terminal/TerminalScreen.h"
#include "platform/Keyboard.h"
#include "platform/MapWalk.h"
#include "platform/Presenter.h"
#include "platform/TextDisplay.h"

struct screen;  // curses' own

namespace seneschal {

struct TerminalStop {
    int signal;
};

class TerminalFrontEnd final : public LiveFrontEnd {
  public:
    // Takes over the terminal on standard input and output, with page cells
    // as wide as width says. Screenshots go to screenshotDirectory (empty:
    // the current directory). Null, with error set, when there is no usable
    // terminal.
    static std::unique_ptr<TerminalFrontEnd> open(const TextDisplay& display,
                                                  std::string screenshotDirectory, CellWidth width,
                                                  std::string& error);
    // False, with error set, when standard input and output are not a terminal.
    static bool terminalAvailable(std::string& error);
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Gives the terminal back as it was: modes, screen, cursor shape. Again is harmless.
    void close() override;

    // A note on the frame that stays until the game ends (a screenshot's note
    // stands over it until the next key): something the player must know at
    // once and that the page cannot say.
    void setWarning(std::string_view text) override;
    [[nodiscard]] int stopSignal() const override;
    void checkStop() override;

    // The line above the page (whose turn it is), and a hint below it that
    // lasts until the next key; in the window's title where there is no frame.
    void setHeading(std::string_view heading) override;
    void setHint(std::string_view hint) override;

    void present() override;
    uint8_t readKey() override;
    // Reads everything typed so far (so that emptying the buffer discards it
    // all) and hands out the first waiting key.
    std::optional<uint8_t> pollKey() override;

  private:
    struct Capabilities;
    TerminalFrontEnd(const TextDisplay& display, std::string screenshotDirectory, CellWidth width);
    bool start(std::string& error);
    void setTitleCodes();
    void handleResize();
    // Waits up to timeoutMs (-1: no limit) for bytes from the terminal or a
    // signal, and decodes what came.
    void wait(int timeoutMs);
    // Reads what the terminal has sent, without waiting (ready: it is known
    // to have sent something); false when nothing.
    bool readAvailable(bool ready = false);
    void deliver(const std::optional<DecodedKey>& decoded);
    void walkTo(int y, int x);
    void takeScreenshot();
    // Writes all of bytes to the terminal.
    void send(std::string_view bytes) const;
    // Milliseconds left of the ESC delay since the last byte.
    [[nodiscard]] int escapeTimeLeft() const;

    const TextDisplay& display_;
    std::string screenshotDirectory_;
    CellWidth width_;
    std::string warning_;
    ::screen* curses_ = nullptr;
    bool closed_ = false;  // the terminal is given back; curses' memory stays until the end
    std::unique_ptr<TerminalScreen> screen_;
    std::string cursorShape_;  // what makes the cursor a blinking block
    std::string cursorReset_;  // what gives the terminal its own cursor shape back
    std::string titleSave_;    // what keeps the window's title, and puts it back
    std::string titleRestore_;
    std::string mouseOff_;  // what stops the mouse's reports, when they were asked for
    KeyDecoder decoder_;
    int escapeDelayMs_ = 50;
    std::chrono::steady_clock::time_point lastByte_{};
    // Keys decoded and not yet read, oldest first.
    KeyQueue queue_;
};

// The ESC delay in milliseconds from the ESCDELAY variable's value (null: not
// set): 50 when it is unset or not a number, at most 10000.
[[nodiscard]] int escapeDelayFrom(const char* value);

}  // namespace seneschal
