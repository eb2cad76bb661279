// Where the speaker's sounds go to be heard: an audio device, or a test's buffer.
#pragma once

namespace seneschal {

class ToneSink {
  public:
    virtual ~ToneSink() = default;
    // Plays a sound of hz (silence when not audible) right after the ones given
    // before it, or at once when they have all been played.
    virtual void play(double hz, double seconds) = 0;
};

}  // namespace seneschal
