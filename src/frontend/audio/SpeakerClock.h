// The time the speaker keeps: a steady clock it reads and sleeps on, in seconds.
// Tests give the speaker a clock of their own that moves only when it sleeps.
#pragma once

#include <chrono>

namespace seneschal {

class SpeakerClock {
  public:
    virtual ~SpeakerClock() = default;
    [[nodiscard]] virtual double now() = 0;
    // Returns at once when the moment has passed.
    virtual void sleepUntil(double seconds) = 0;
};

// The machine's steady clock, counted from the moment this clock is made.
class SteadySpeakerClock final : public SpeakerClock {
  public:
    [[nodiscard]] double now() override;
    void sleepUntil(double seconds) override;

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace seneschal
