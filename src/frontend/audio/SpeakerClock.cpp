/*
 * Measures seconds from a fixed origin on the steady clock, so changes to the system's date
 * neither stretch nor cut a wait.
 */
#include "frontend/audio/SpeakerClock.h"

#include <thread>

namespace seneschal {

double SteadySpeakerClock::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void SteadySpeakerClock::sleepUntil(double seconds) {
    // Written as a negation so that NaN also returns at once.
    if (!(seconds > now())) return;
    std::this_thread::sleep_until(origin_ +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(seconds)));
}

}  // namespace seneschal
