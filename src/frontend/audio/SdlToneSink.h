// The audio device through SDL2's audio subsystem (no window): the speaker's
// sounds in a fixed ring that the device's callback renders as a square wave.
#pragma once

#include <memory>

#include "frontend/audio/ToneSink.h"

namespace seneschal {

// The default audio device, or null when there is none or it cannot start. What
// the audio libraries print while the device opens is kept off the screen.
std::unique_ptr<ToneSink> openSdlToneSink();

}  // namespace seneschal
