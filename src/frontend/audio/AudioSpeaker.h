// The speaker of a live game: tones through the audio device where there is one,
// the same timing in silence where there is not.
#pragma once

#include <memory>

#include "platform/Presenter.h"
#include "platform/Speaker.h"

namespace seneschal {

// quiet: no sound at all, the timing kept. The presenter, when given, is asked
// to show the screen before the speaker makes the program wait.
std::unique_ptr<Speaker> makeAudioSpeaker(bool quiet, Presenter* presenter);

}  // namespace seneschal
