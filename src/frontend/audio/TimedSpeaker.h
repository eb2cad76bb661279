// The speaker's timing, with or without a sound: a tone waits for the one before
// it to end, and the program goes on as soon as it starts; a tune is played to
// its end. So a pause (an inaudible tone of 18 ticks, then one of 1 tick) goes on
// after 18 ticks while the last tick plays.
#pragma once

#include <string_view>

#include "frontend/audio/SpeakerClock.h"
#include "frontend/audio/ToneSink.h"
#include "platform/Presenter.h"
#include "platform/Speaker.h"

namespace seneschal {

// A tone asks for at most 65535 ticks (about an hour); a negative length is none.
inline constexpr double kLongestToneTicks = 65535;

class TimedSpeaker final : public Speaker {
  public:
    // sink may be null: silence, with the same timing. presenter, when given, is
    // asked to show the screen before each sound, so the player sees the message
    // that goes with it before the speaker makes the program wait.
    TimedSpeaker(SpeakerClock& clock, ToneSink* sink, Presenter* presenter)
        : clock_(clock), sink_(sink), presenter_(presenter) {}

    void tone(int hz, double ticks) override;
    void tune(std::string_view text) override;

  private:
    // Waits for the sound before to end, then starts this one.
    void startAfterPrevious(double hz, double seconds);
    void present();

    SpeakerClock& clock_;
    ToneSink* sink_;
    Presenter* presenter_;
    double previousEnd_ = 0;
};

}  // namespace seneschal
