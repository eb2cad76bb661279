// The speaker: tones played one after another, and one short tune. Durations are
// in clock ticks of 1/18.2 second. A tone waits for the one before it to end, and
// the program goes on as soon as it starts.
#pragma once

#include <string_view>

namespace seneschal {

inline constexpr double kTicksPerSecond = 18.2;

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void tone(int hz, double ticks) = 0;
    // A tune in music-macro text, played to its end.
    virtual void tune(std::string_view text) = 0;
};

}  // namespace seneschal
