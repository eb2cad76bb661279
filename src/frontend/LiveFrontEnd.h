// A front end that a player plays in (the terminal, the window): it shows the
// display before every wait, feeds the keys typed, shows the player's hints
// outside the page (on the terminal's frame, in the window's title), and gives
// the screen back when closed, before anything is said to the player.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Keyboard.h"
#include "platform/Presenter.h"

namespace seneschal {

// The keys of the views, function keys the game never reads: F5 the last
// year on the map, F6 the chronicle, F9 a pact offered taken.
enum class ViewKey : uint8_t { lastYear = 5, chronicle = 6, pact = 9 };

// The function key's number as a view key, if it is one.
[[nodiscard]] constexpr std::optional<ViewKey> viewKeyOf(int functionKey) {
    switch (functionKey) {
        case 5:
            return ViewKey::lastYear;
        case 6:
            return ViewKey::chronicle;
        case 9:
            return ViewKey::pact;
        default:
            return std::nullopt;
    }
}

// What a view key shows: drawn on a page of the display's own and left when
// done, while the game waits for a key.
class ViewHandler {
  public:
    virtual void showView(ViewKey key) = 0;

  protected:
    ~ViewHandler() = default;
};

class LiveFrontEnd : public Presenter, public Keyboard {
  public:
    // What the view key shows from now on; null for nothing.
    void setViewHandler(ViewHandler* handler) { viewHandler_ = handler; }

    // Gives the screen back as it was. Again is harmless.
    virtual void close() = 0;

    // Whose turn it is and the year, shown while they hold; empty for none.
    virtual void setHeading(std::string_view heading) = 0;
    // A word for the player that lasts until the next key.
    virtual void setHint(std::string_view hint) = 0;
    // Something the player must know at once, shown until the game ends.
    virtual void setWarning(std::string_view text) = 0;
    // The signal that asked the game to end (a hang-up, SIGTERM) since the
    // front end opened, closed or not, or 0: one that came after the last key
    // read still stops the game before its next program.
    [[nodiscard]] virtual int stopSignal() const { return 0; }
    // Takes what the player has sent meanwhile (keys wait for the game as
    // typed ahead) and throws as the next wait would when the game has been
    // asked to end: between the game's steps, where nothing waits for a key.
    virtual void checkStop() = 0;

  protected:
    // A view key was pressed: the view is shown at the next wait for a key.
    void askForView(ViewKey key) { viewAsked_ = key; }
    // Shows the view asked for, if any, between two looks for a key; true
    // when it did (the keys typed meanwhile were the view's).
    bool runAskedView() {
        if (!viewAsked_) return false;
        const ViewKey key = *viewAsked_;
        viewAsked_.reset();
        if (viewHandler_ != nullptr) viewHandler_->showView(key);
        viewAsked_.reset();  // pressed again while it was shown
        return true;
    }

  private:
    ViewHandler* viewHandler_ = nullptr;
    std::optional<ViewKey> viewAsked_;
};

}  // namespace seneschal
