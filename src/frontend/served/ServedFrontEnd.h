// The game in a web page, as the orders phase sees it: a live front end whose
// screen and keys are packets (ServedWire.h) on a sequenced socket that the
// game server gave the process. The server hands the packets to the page and
// back; the phase knows nothing of it. A click on a map cell while the
// command loop waits becomes the digit keys that walk there, as in the window.
//
// The socket closing (the page closed, the server gone) surfaces as
// ServedStop from the next wait, as a hang-up does in the terminal: the
// caller keeps the journal, and the next start resumes the turn from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/KeyQueue.h"
#include "frontend/LiveFrontEnd.h"
#include "frontend/audio/ToneSink.h"
#include "frontend/served/ServedWire.h"
#include "platform/TextDisplay.h"

namespace seneschal {

// The descriptor a served game's socket has in the process the server starts.
inline constexpr int kServedSocket = 3;

struct ServedStop {
    int signal;
};

class ServedFrontEnd final : public LiveFrontEnd {
  public:
    // False, with error set, when fd is not a sequenced socket (the program
    // was not started by the server).
    static bool available(int fd, std::string& error);
    // On the socket at fd, which the front end owns from now on.
    static std::unique_ptr<ServedFrontEnd> open(const TextDisplay& display, int fd);
    ~ServedFrontEnd() override;
    ServedFrontEnd(const ServedFrontEnd&) = delete;
    ServedFrontEnd& operator=(const ServedFrontEnd&) = delete;

    void close() override;
    void setHeading(std::string_view heading) override;
    void setHint(std::string_view hint) override;
    void setWarning(std::string_view text) override;
    void checkStop() override;

    void present() override;
    uint8_t readKey() override;
    std::optional<uint8_t> pollKey() override;

    // The page's speaker: each sound a tone packet, which the page plays
    // after the one before it. The sink lives as long as the front end.
    [[nodiscard]] ToneSink& toneSink() { return tones_; }

  private:
    class Tones final : public ToneSink {
      public:
        explicit Tones(ServedFrontEnd& owner) : owner_(owner) {}
        void play(double hz, double seconds) override;

      private:
        ServedFrontEnd& owner_;
    };

    ServedFrontEnd(const TextDisplay& display, int fd);
    void send(std::span<const uint8_t> packet);
    void sendText(uint8_t kind, std::string_view text, std::string& last);
    // Takes in the packets waiting, or waits for one when wait is true.
    void receive(bool wait);
    void take(std::span<const uint8_t> packet);

    const TextDisplay& display_;
    int fd_ = -1;
    bool gone_ = false;  // the socket closed or failed: the next wait stops
    ServedScreen shown_;
    std::array<uint8_t, kLongestScreenPacket> packet_{};
    KeyQueue queue_;
    std::string heading_, hint_, warning_;
    Tones tones_{*this};
};

}  // namespace seneschal
