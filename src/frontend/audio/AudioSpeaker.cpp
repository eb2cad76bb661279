/*
 * Builds speakers that pass each tone and tune to a TimedSpeaker running on a steady clock of
 * their own. One kind owns the sink its sounds go to, the other borrows the caller's. With no sink
 * the waits are just the same, so the game keeps its pace in silence.
 */
#include "frontend/audio/AudioSpeaker.h"

#include "frontend/audio/SpeakerClock.h"
#include "frontend/audio/TimedSpeaker.h"

#if SENESCHAL_HAVE_SDL2
#include "frontend/audio/SdlToneSink.h"
#endif

namespace seneschal {

namespace {

// The timed speaker on the real clock, owning its device.
class LiveSpeaker final : public Speaker {
  public:
    LiveSpeaker(std::unique_ptr<ToneSink> sink, Presenter* presenter)
        : sink_(std::move(sink)), timed_(clock_, sink_.get(), presenter) {}
    void tone(int hz, double ticks) override { timed_.tone(hz, ticks); }
    void tune(std::string_view text) override { timed_.tune(text); }

  private:
    // The clock and the sink stand before timed_, which keeps a reference to one and a plain
    // pointer to the other. Members are destroyed in reverse order, so both outlast it.
    SteadySpeakerClock clock_;
    std::unique_ptr<ToneSink> sink_;
    TimedSpeaker timed_;
};

// The timed speaker on the real clock, sounding through a sink it does not own.
class SpeakerOn final : public Speaker {
  public:
    SpeakerOn(ToneSink& sink, Presenter* presenter) : timed_(clock_, &sink, presenter) {}
    void tone(int hz, double ticks) override { timed_.tone(hz, ticks); }
    void tune(std::string_view text) override { timed_.tune(text); }

  private:
    SteadySpeakerClock clock_;
    TimedSpeaker timed_;
};

}  // namespace

std::unique_ptr<Speaker> makeSpeakerOn(ToneSink& sink, Presenter* presenter) {
    return std::make_unique<SpeakerOn>(sink, presenter);
}

std::unique_ptr<ToneSink> openToneSink(bool quiet) {
    if (quiet) return nullptr;
#if SENESCHAL_HAVE_SDL2
    return openSdlToneSink();
#else
    return nullptr;
#endif
}

std::unique_ptr<Speaker> makeAudioSpeaker(bool quiet, Presenter* presenter) {
    return std::make_unique<LiveSpeaker>(openToneSink(quiet), presenter);
}

}  // namespace seneschal
