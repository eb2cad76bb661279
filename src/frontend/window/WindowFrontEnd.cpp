#include "frontend/window/WindowFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/sdl/StderrMuted.h"
#include "frontend/window/PicturePng.h"
#include "platform/MapWalk.h"
#include "platform/TextPalette.h"

namespace seneschal {

namespace {

constexpr const char* kGameName = "Seneschal";

// The largest whole scale at which the picture fits the screen's free area,
// at most 2 to start with: the player makes it larger by resizing.
int startingScale(const SdlLibrary& sdl) {
    SDL_Rect usable{};
    if (sdl.GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int fits = std::min(usable.w / kPictureWidth, usable.h / kPictureHeight);
    return std::clamp(fits, 1, 2);
}

// The drivers that draw into memory alone, for tests and benchmarks.
bool invisibleDriver(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const TextDisplay& display,
                                                     std::string pictureDirectory,
                                                     std::string& error) {
    const SdlLibrary* sdl = loadSdl();
    if (sdl == nullptr) {
        error = "the window needs SDL2 (the Debian package libsdl2-2.0-0)";
        return nullptr;
    }
    std::unique_ptr<WindowFrontEnd> frontEnd(
        new WindowFrontEnd(*sdl, display, std::move(pictureDirectory)));
    if (!frontEnd->start(error)) return nullptr;
    return frontEnd;
}

WindowFrontEnd::WindowFrontEnd(const SdlLibrary& sdl, const TextDisplay& display,
                               std::string pictureDirectory)
    : sdl_(sdl), display_(&display), pictureDirectory_(std::move(pictureDirectory)) {}

WindowFrontEnd::~WindowFrontEnd() {
    close();
}

bool WindowFrontEnd::start(std::string& error) {
    // SIGINT and SIGTERM become a closed window, so that the game ends as the
    // player closing it ends it (the sound device may have said otherwise).
    sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // The picture goes to the window system as the changed rectangles of a
    // surface in memory (shared memory on X11), not through a GPU texture
    // redrawn whole for every cell: a cursor move sends two cells, and no
    // OpenGL library is loaded for a text screen.
    sdl_.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window does not keep the desktop from sleeping while the player thinks.
    sdl_.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const bool started = [&] {
        const StderrMuted muted;
        return sdl_.InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    if (!started) {
        error = std::string("cannot open a window: ") + sdl_.GetError();
        return false;
    }
    videoStarted_ = true;
    // With no desktop SDL falls back on drivers that show nothing: a game no
    // one could see would wait for keys for ever. They serve only when asked for.
    const char* driver = sdl_.GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && invisibleDriver(driver) &&
        (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        error =
            "there is no desktop to open a window on (no X or Wayland display was found); "
            "play in the terminal instead, without --window";
        close();
        return false;
    }
    const int scale = startingScale(sdl_);
    window_ =
        sdl_.CreateWindow(kGameName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          kPictureWidth * scale, kPictureHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + sdl_.GetError();
        close();
        return false;
    }
    sdl_.SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
    sdl_.StartTextInput();
    if (!takeSurface()) {
        error = std::string("cannot draw in the window: ") + sdl_.GetError();
        close();
        return false;
    }
    return true;
}

void WindowFrontEnd::close() {
    if (shadow_ != nullptr) sdl_.FreeSurface(shadow_);
    shadow_ = nullptr;
    surface_ = nullptr;
    if (window_ != nullptr) {
        sdl_.StopTextInput();
        sdl_.DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        sdl_.QuitSubSystem(SDL_INIT_VIDEO);
        // The last of SDL to go (no sound device open) takes what SDL keeps
        // for the whole run with it: its hints, its event queue.
        if (sdl_.WasInit(SDL_INIT_EVERYTHING) == 0) sdl_.Quit();
    }
    videoStarted_ = false;
}

bool WindowFrontEnd::takeSurface() {
    surface_ = sdl_.GetWindowSurface(window_);
    if (surface_ == nullptr) return false;
    if (shadow_ != nullptr) sdl_.FreeSurface(shadow_);
    shadow_ = nullptr;
    SDL_Surface* target = surface_;
    // The picture is drawn in 32-bit pixels; a window of another depth gets
    // them through a surface of ours.
    if (surface_->format->BytesPerPixel != 4) {
        shadow_ = sdl_.CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32,
                                                  SDL_PIXELFORMAT_XRGB8888);
        if (shadow_ == nullptr) return false;
        target = shadow_;
    }
    PixelPalette palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgb c = kTextPalette[i];
        palette[i] = sdl_.MapRGB(target->format, c.r, c.g, c.b);
    }
    layout_ = layoutInWindow(target->w, target->h);
    renderer_.setTarget(
        {static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h}, palette,
        layout_);
    surfaceLost_ = false;
    return true;
}

void WindowFrontEnd::checkClosed() const {
    if (closed_) throw WindowClosed{};
}

void WindowFrontEnd::checkStop() {
    checkClosed();
    wait(0);
    checkClosed();
}

void WindowFrontEnd::present() {
    checkClosed();
    if (window_ == nullptr) return;
    if (surfaceLost_ && !takeSurface()) return;  // tried again at the next showing
    SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface_;
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && sdl_.LockSurface(target) != 0) return;
    const std::span<const PixelRect> changed = renderer_.draw(*display_, cursorLit());
    if (lock) sdl_.UnlockSurface(target);
    if (changed.empty()) return;
    std::array<SDL_Rect, kScreenRows> rects{};
    for (size_t i = 0; i < changed.size(); ++i) {
        rects[i] = SDL_Rect{changed[i].x, changed[i].y, changed[i].w, changed[i].h};
        if (shadow_ != nullptr) sdl_.UpperBlit(shadow_, &rects[i], surface_, &rects[i]);
    }
    sdl_.UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(changed.size()));
}

uint8_t WindowFrontEnd::readKey() {
    for (;;) {
        if (runAskedView()) continue;
        present();
        if (const std::optional<uint8_t> key = queue_.pop()) {
            if (!hint_.empty()) {
                hint_.clear();  // a hint lasts until the next key
                updateTitle();
            }
            return *key;
        }
        if (beforeWait_) beforeWait_();
        wait(millisecondsToBlink());
    }
}

std::optional<uint8_t> WindowFrontEnd::pollKey() {
    wait(0);
    checkClosed();
    return queue_.pop();
}

void WindowFrontEnd::show(const TextDisplay& display) {
    display_ = &display;
    renderer_.invalidate();
}

void WindowFrontEnd::setHeading(std::string_view heading) {
    heading_ = heading;
    updateTitle();
}

void WindowFrontEnd::setHint(std::string_view hint) {
    hint_ = hint;
    updateTitle();
}

void WindowFrontEnd::setWarning(std::string_view text) {
    warning_ = text;
    updateTitle();
}

void WindowFrontEnd::updateTitle() {
    // Plain letters: a title of other characters needs a locale that the
    // window system may not have.
    std::string title = kGameName;
    for (const std::string* part : {&heading_, hint_.empty() ? &warning_ : &hint_}) {
        if (!part->empty()) title += " - " + *part;
    }
    if (title == title_) return;
    title_ = title;
    if (window_ != nullptr) sdl_.SetWindowTitle(window_, title_.c_str());
}

void WindowFrontEnd::wait(int timeoutMs) {
    SDL_Event event;
    if (sdl_.WaitEventTimeout(&event, timeoutMs) == 0) return;
    handle(event);
    while (sdl_.PollEvent(&event) != 0) handle(event);
}

void WindowFrontEnd::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    surfaceLost_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    renderer_.invalidate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            deliver(keys_.keyDown(event.key.keysym));
            break;
        case SDL_TEXTINPUT: {
            std::array<uint8_t, sizeof event.text.text> typed{};
            const size_t n =
                keys_.text(event.text.text, static_cast<uint16_t>(sdl_.GetModState()), typed);
            for (size_t i = 0; i < n; ++i) (void)queue_.push(typed[i]);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) click(event.button.x, event.button.y);
            break;
        default:
            break;
    }
}

void WindowFrontEnd::deliver(WindowInput input) {
    switch (input.kind) {
        case WindowInput::Kind::key:
            (void)queue_.push(input.key);
            break;
        case WindowInput::Kind::picture:
            savePicture();
            break;
        case WindowInput::Kind::fullScreen:
            switchFullScreen();
            break;
        case WindowInput::Kind::view:
            if (const std::optional<ViewKey> view = viewKeyOf(input.key)) askForView(*view);
            break;
        case WindowInput::Kind::none:
            break;
    }
}

void WindowFrontEnd::click(int x, int y) {
    const std::optional<CommandWait>& wait = display_->commandWait();
    // A walk starts from where the cursor waits: not while keys are still on their way.
    if (!wait || !queue_.empty()) return;
    const std::optional<PageCell> cell = layout_.cellAt(x, y);
    if (!cell) return;
    WalkKeys walk{};
    const size_t n = walkKeys(*wait, cell->row, cell->col, walk);
    (void)queue_.pushAll(std::span(walk).first(n));
}

void WindowFrontEnd::savePicture() {
    std::string error;
    const std::string name = seneschal::savePicture(*display_, pictureDirectory_, error);
    setHint(name.empty() ? "Picture not saved: " + error : "Picture saved: " + name);
}

void WindowFrontEnd::switchFullScreen() {
    const bool full = (sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    sdl_.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    surfaceLost_ = true;
}

bool WindowFrontEnd::cursorLit() const {
    if (heldBlink_) return *heldBlink_;
    const auto elapsed = std::chrono::steady_clock::now() - blinkStart_;
    return (elapsed / kCursorBlinkHalf) % 2 == 0;
}

int WindowFrontEnd::millisecondsToBlink() const {
    const auto elapsed = std::chrono::steady_clock::now() - blinkStart_;
    const auto intoHalf = elapsed % kCursorBlinkHalf;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(kCursorBlinkHalf - intoHalf);
    return static_cast<int>(std::max<int64_t>(1, left.count()));
}

std::vector<uint32_t> WindowFrontEnd::shownPixels() const {
    std::vector<uint32_t> pixels;
    const SDL_Surface* source = shadow_ != nullptr ? shadow_ : surface_;
    if (source == nullptr) return pixels;
    pixels.reserve(static_cast<size_t>(source->w) * source->h);
    const SDL_PixelFormat* f = source->format;
    for (int y = 0; y < source->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                              static_cast<ptrdiff_t>(y) * source->pitch);
        for (int x = 0; x < source->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t r = ((p & f->Rmask) >> f->Rshift) << f->Rloss;
            const uint32_t g = ((p & f->Gmask) >> f->Gshift) << f->Gloss;
            const uint32_t b = ((p & f->Bmask) >> f->Bshift) << f->Bloss;
            pixels.push_back((r << 16) | (g << 8) | b);
        }
    }
    return pixels;
}

}  // namespace seneschal
