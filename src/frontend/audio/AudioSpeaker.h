// The speaker of a live game: tones through the audio device where there is one,
// the same timing in silence where there is not.
#pragma once

#include <memory>

#include "frontend/audio/ToneSink.h"
#include "platform/Presenter.h"
#include "platform/Speaker.h"

namespace seneschal {

// quiet: no sound at all, the timing kept. The presenter, when given, is asked
// to show the screen before the speaker makes the program wait.
std::unique_ptr<Speaker> makeAudioSpeaker(bool quiet, Presenter* presenter);

// The same timing, the sounds going to sink (which must outlive the speaker).
std::unique_ptr<Speaker> makeSpeakerOn(ToneSink& sink, Presenter* presenter);

// The sound device the speaker plays through: null when quiet, when the game was
// built without SDL2, or when no audio device can be opened.
std::unique_ptr<ToneSink> openToneSink(bool quiet);

}  // namespace seneschal
