#include "frontend/audio/AudioSpeaker.h"

#include <chrono>
#include <thread>

namespace seneschal {

namespace {

// Keeps the timing without a sound: a tone waits for the one before it to end.
class SilentSpeaker final : public Speaker {
public:
    explicit SilentSpeaker(Presenter* presenter) : presenter_(presenter) {}
    void tone(int, double ticks) override {
        waitForPrevious();
        pendingUntil_ = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(ticks / kTicksPerSecond));
    }
    void tune(std::string_view) override { waitForPrevious(); }

private:
    void waitForPrevious() {
        if (presenter_ != nullptr) presenter_->present();
        std::this_thread::sleep_until(pendingUntil_);
    }
    Presenter* presenter_;
    std::chrono::steady_clock::time_point pendingUntil_{};
};

}  // namespace

std::unique_ptr<Speaker> makeAudioSpeaker(bool, Presenter* presenter) {
    return std::make_unique<SilentSpeaker>(presenter);
}

}  // namespace seneschal
