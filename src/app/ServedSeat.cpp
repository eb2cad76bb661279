/*
 * Makes the page and the speaker together on the first open, the speaker presenting through the
 * page, and does nothing on later opens.
 */
#include "app/ServedSeat.h"

#include "frontend/audio/AudioSpeaker.h"

namespace seneschal {

bool ServedSeat::available(std::string& error) {
    return page_ != nullptr || ServedFrontEnd::available(kServedSocket, error);
}

bool ServedSeat::askToResume(size_t) {
    return options_.resume != Options::Resume::no;
}

bool ServedSeat::open(const TextDisplay& display, std::string&) {
    if (page_) return true;
    page_ = ServedFrontEnd::open(display, kServedSocket);
    presenter_.page = page_.get();
    speaker_ = options_.quiet ? makeAudioSpeaker(true, &presenter_)
                              : makeSpeakerOn(page_->toneSink(), &presenter_);
    return true;
}

void ServedSeat::close() {
    // The speaker may have been made on the page's tone sink, so it goes before the page closes.
    speaker_.reset();
    if (page_) page_->close();
}

}  // namespace seneschal
