#include "frontend/audio/TimedSpeaker.h"

#include <algorithm>

#include "frontend/audio/TuneReader.h"

namespace seneschal {

void TimedSpeaker::tone(int hz, double ticks) {
    present();
    const double length = ticks > 0 ? std::min(ticks, kLongestToneTicks) : 0;  // NaN is none
    startAfterPrevious(hz, length / kTicksPerSecond);
}

void TimedSpeaker::tune(std::string_view text) {
    present();
    TuneReader reader(text);
    Note note;
    while (reader.next(note)) {
        const double sounding = note.seconds * note.sounding;
        startAfterPrevious(note.hz, sounding);
        startAfterPrevious(0, note.seconds - sounding);
    }
    clock_.sleepUntil(previousEnd_);
}

void TimedSpeaker::startAfterPrevious(double hz, double seconds) {
    const double start = std::max(clock_.now(), previousEnd_);
    previousEnd_ = start + seconds;
    // Given to the sink before the wait, the sound follows the one playing without a gap.
    if (sink_ != nullptr && seconds > 0) sink_->play(hz, seconds);
    clock_.sleepUntil(start);
}

void TimedSpeaker::present() {
    if (presenter_ != nullptr) presenter_->present();
}

}  // namespace seneschal
