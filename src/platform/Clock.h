// The clock, for the random seed.
#pragma once

namespace seneschal {

class Clock {
  public:
    virtual ~Clock() = default;
    // The seconds of the time of day, 0..59.
    [[nodiscard]] virtual int secondsOfMinute() const = 0;
};

// The real time of day.
class SystemClock final : public Clock {
  public:
    [[nodiscard]] int secondsOfMinute() const override;
};

// A fixed second, for replays and tests.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(int seconds) : seconds_(seconds) {}
    [[nodiscard]] int secondsOfMinute() const override { return seconds_; }

  private:
    int seconds_;
};

}  // namespace seneschal
