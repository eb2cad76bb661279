// The machine the phase believes it runs on, as every routine sees it through
// the context (state/Phase.h); Machine.h puts it together.
#pragma once

#include "platform/Clock.h"
#include "platform/GameFiles.h"
#include "platform/Keyboard.h"
#include "platform/Random.h"
#include "platform/Speaker.h"
#include "platform/TextDisplay.h"

namespace seneschal {

struct Platform {
    TextDisplay& display;
    Keyboard& keyboard;
    Speaker& speaker;
    Clock& clock;
    Random& random;
    GameFiles& files;
};

}  // namespace seneschal
