// The machine the phase believes it runs on, handed to every routine with the
// game state (see state/Phase.h).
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
