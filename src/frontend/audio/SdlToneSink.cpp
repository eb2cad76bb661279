#include "frontend/audio/SdlToneSink.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "frontend/audio/ToneQueue.h"
#include "frontend/sdl/SdlLibrary.h"
#include "frontend/sdl/StderrMuted.h"

namespace seneschal {

namespace {

class SdlToneSink final : public ToneSink {
  public:
    explicit SdlToneSink(const SdlLibrary& sdl) : sdl_(sdl) {}
    SdlToneSink(const SdlToneSink&) = delete;
    SdlToneSink& operator=(const SdlToneSink&) = delete;
    ~SdlToneSink() override {
        if (device_ != 0) sdl_.CloseAudioDevice(device_);
        if (initialised_) sdl_.QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        const StderrMuted muted;
        // The terminal front end handles the signals; SDL must not take them over.
        sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef SDL_HINT_AUDIO_DEVICE_APP_NAME
        sdl_.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Seneschal");
#endif
        initialised_ = sdl_.InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!initialised_) return false;
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;  // about 11 ms: a half-tick tone is 27 ms
        wanted.callback = &SdlToneSink::fill;
        wanted.userdata = this;
        SDL_AudioSpec got{};
        device_ = sdl_.OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) return false;
        queue_ = ToneQueue(got.freq);  // the callback is not running yet: the device is paused
        sdl_.PauseAudioDevice(device_, 0);
        return true;
    }

    void play(double hz, double seconds) override {
        sdl_.LockAudioDevice(device_);
        // A full ring means the device has stopped taking sound: the sound is
        // dropped, its time is kept by the speaker.
        queue_.push(hz, seconds);
        sdl_.UnlockAudioDevice(device_);
    }

  private:
    // Runs on SDL's audio thread with the device locked.
    static void SDLCALL fill(void* self, Uint8* stream, int length) {
        auto& queue = static_cast<SdlToneSink*>(self)->queue_;
        std::array<int16_t, 256> chunk{};
        const auto total = static_cast<size_t>(std::max(length, 0)) / sizeof(int16_t);
        for (size_t done = 0; done < total;) {
            const size_t n = std::min(chunk.size(), total - done);
            queue.render(std::span<int16_t>(chunk.data(), n));
            std::memcpy(stream + done * sizeof(int16_t), chunk.data(), n * sizeof(int16_t));
            done += n;
        }
    }

    const SdlLibrary& sdl_;
    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    ToneQueue queue_;
};

}  // namespace

std::unique_ptr<ToneSink> openSdlToneSink() {
    const SdlLibrary* sdl = loadSdl();
    if (sdl == nullptr) return nullptr;
    auto sink = std::make_unique<SdlToneSink>(*sdl);
    if (!sink->open()) return nullptr;
    return sink;
}

}  // namespace seneschal
