// A speaker that makes no sound and takes no time: it logs what it is asked to play.
#pragma once

#include "frontend/headless/ScreenLog.h"
#include "platform/Speaker.h"

namespace seneschal {

class HeadlessSpeaker final : public Speaker {
  public:
    explicit HeadlessSpeaker(ScreenLog& log) : log_(log) {}
    void tone(int hz, double ticks) override { log_.tone(hz, ticks); }
    void tune(std::string_view text) override { log_.tune(text); }

  private:
    ScreenLog& log_;
};

}  // namespace seneschal
