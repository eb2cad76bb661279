#include "app/Headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Seat.h"
#include "frontend/LiveFrontEnd.h"
#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/HeadlessSpeaker.h"
#include "frontend/headless/ScreenLog.h"
#include "platform/FileIo.h"

namespace seneschal {

namespace {

// Far more keys than any script needs; a larger file is not a key script.
constexpr size_t kMaxScriptBytes = size_t{64} << 20;

// A script may be a pipe (a shell's process substitution) as well as a file,
// so it is read as a stream.
bool readKeys(const std::string& path, std::vector<uint8_t>& keys) {
    const FileHandle fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    std::string error;
    return fd.open() && readToEnd(fd.get(), kMaxScriptBytes, keys, error);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};

// The key script as the session's screen: every wait logged, and nothing
// beside the page to show hints on.
class ScriptScreen final : public LiveFrontEnd {
  public:
    ScriptScreen(std::span<const uint8_t> keys, const TextDisplay& display, ScreenLog& log)
        : keyboard_(keys, display, log) {}
    uint8_t readKey() override { return keyboard_.readKey(); }
    std::optional<uint8_t> pollKey() override { return keyboard_.pollKey(); }
    void present() override {}
    void close() override {}
    void setHeading(std::string_view) override {}
    void setHint(std::string_view) override {}
    void setWarning(std::string_view) override {}
    void checkStop() override {}
    HeadlessKeyboard& keyboard() { return keyboard_; }

  private:
    HeadlessKeyboard keyboard_;
};

// The headless run's seat: the keys of a script (or of standard input), the
// screen log, no waiting and no sound. A journal is kept only with
// --journal; the orders go where --out says, and the run ends there,
// naming the year's program: the year is the caller's to start.
class HeadlessSeat final : public Seat {
  public:
    HeadlessSeat(const Options& options, std::vector<uint8_t> keys)
        : options_(options), keys_(std::move(keys)) {}

    // Opens the screen log, when there is one to write.
    bool available(std::string& error) override {
        if (logOpened_ || options_.screensPath.empty()) return true;
        logFile_.reset(std::fopen(options_.screensPath.c_str(), "w"));
        if (!logFile_) {
            error = "cannot write the screen log " + options_.screensPath;
            return false;
        }
        logOpened_ = true;
        log_ = ScreenLog(logFile_.get());
        return true;
    }
    // With no one to ask, a matching journal is resumed only when --resume says so.
    bool askToResume(size_t) override { return options_.resume == Options::Resume::yes; }
    bool open(const TextDisplay& display, std::string& error) override {
        if (screen_) return true;
        if (!available(error)) return false;
        screen_ = std::make_unique<ScriptScreen>(keys_, display, log_);
        if (options_.keysPath == "-") screen_->keyboard().setStream(STDIN_FILENO);
        return true;
    }
    [[nodiscard]] bool isOpen() const override { return screen_ != nullptr; }
    LiveFrontEnd& screen() override { return *screen_; }
    Speaker& speaker() override { return speaker_; }
    void close() override {}  // the log stays open for its last line
    [[nodiscard]] SeatWays ways() const override {
        return {.journal = options_.journal, .watched = false, .playsYear = false};
    }
    void ended(std::string_view how) override { log_.end(how); }

  private:
    const Options& options_;
    std::vector<uint8_t> keys_;
    std::unique_ptr<std::FILE, FileCloser> logFile_;
    bool logOpened_ = false;
    ScreenLog log_{nullptr};
    HeadlessSpeaker speaker_{log_};
    std::unique_ptr<ScriptScreen> screen_;
};

}  // namespace

int runHeadless(const Options& options) {
    std::vector<uint8_t> keys;
    if (options.keysPath != "-" && !readKeys(options.keysPath, keys)) {
        std::fprintf(stderr, "seneschal: cannot read the key script %s\n",
                     options.keysPath.c_str());
        return kExitBadFile;
    }
    HeadlessSeat seat(options, std::move(keys));
    return playSession(
        options, seat,
        SessionPlace{
            .statePath = options.statePath, .demoDirectory = {}, .savePath = options.outPath});
}

}  // namespace seneschal
