/*
 * Sets up what the window tests share and stands in for the player at the keyboard. A picture is a
 * flat, row-by-row list of 0x00RRGGBB values, which the PNG reader and writer convert from and to
 * three bytes a pixel and the comparison walks in step. The key player hooks itself into the
 * window's wait: each wait queues the clicks due at that point, then one key, as SDL events which
 * the window reads like real input. The video driver has to be chosen before the window is opened,
 * since SDL reads these variables when it starts up.
 */
#include "WindowSupport.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace seneschal::test {

void useOffscreenVideo() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void drawKnownPage(TextDisplay& d) {
    d.setBorder(kGreen);
    d.setColours(kYellow, kBlue);
    d.locate(1, 1);
    d.print("Seneschal: Arden's turn");
    for (int c = 0; c < 16; ++c) {
        d.putCell(0, 2, c + 1, 219, attribute(c, kBlack));  // full blocks, each colour
        d.putCell(0, 3, c + 1, static_cast<uint8_t>('A' + c),
                  attribute(kBlack, c));  // letters on each background
        // The sum of both colours is 15, so they are never equal and the letter stays visible: c =
        // 3 gives 12 on 3.
        d.putCell(0, 4, c + 1, static_cast<uint8_t>('a' + c),
                  attribute(15 - c, c));  // and every pair of a kind
    }
    for (int b = 1; b < 32; ++b)
        d.putCell(0, 6, b, static_cast<uint8_t>(b), attribute(kLightGrey, kBlack));
    // A hex escape takes in as many hex digits as follow it, so each one here ends at a space, a
    // backslash or the closing quote.
    const std::string_view box =
        "\xC9\xCD\xCB\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF";
    for (size_t i = 0; i < box.size(); ++i) {
        d.putCell(0, 8, static_cast<int>(i) + 1, static_cast<uint8_t>(box[i]),
                  attribute(kLightCyan, kBlack));
    }
    const std::string_view more = "\xE0\xE1\xE3\xEA\xEB\xEE \xF8\xFA\xFB\xFE \x7F \x9B\x9C\x9D";
    for (size_t i = 0; i < more.size(); ++i) {
        d.putCell(0, 9, static_cast<int>(i) + 1, static_cast<uint8_t>(more[i]),
                  attribute(kLightMagenta, kBlack));
    }
    d.putCell(0, 20, 10, 'x', attribute(kLightCyan, kRed));
    d.putCell(0, 25, 40, '!', attribute(kBrightWhite, kBrown));
    // Comes after the print above, which uses the same position, and puts the cursor on the 'x'
    // cell.
    d.locate(20, 10);
    d.showCursor(true);
}

Picture readPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    // Set between the two read calls, so that libpng converts whatever the file holds to three
    // bytes a pixel. The buffer size below is computed from this format.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Width and height are still 0 here, so a file that fails halfway also gives the empty
    // picture.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        picture.pixels.push_back((uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) |
                                 rgb[i + 2]);
    }
    return picture;
}

bool writePng(const std::string& path, const Picture& picture) {
    std::vector<uint8_t> rgb;
    for (const uint32_t p : picture.pixels) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 means tightly packed rows, so pixels must hold width times height
    // values.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::string firstDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    }
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        char text[96];
        // The index turns back into x and y: in a picture 100 wide, index 250 is pixel (50, 2).
        std::snprintf(text, sizeof text, "pixel (%zu, %zu): %06X against %06X",
                      i % static_cast<size_t>(a.width), i / static_cast<size_t>(a.width),
                      a.pixels[i], b.pixels[i]);
        return text;
    }
    return {};
}

SdlPlayer::SdlPlayer(WindowFrontEnd& window, std::string_view keys, bool closeAfter)
    : sdl_(*loadSdl()), window_(window), keys_(keys), closeAfter_(closeAfter) {
    // The hook keeps a pointer to this player, so the player must stay in place for as long as the
    // window may wait.
    window.setBeforeWait([this] { typeNext(); });
}

void SdlPlayer::push(SDL_Event event) {
    sdl_.PushEvent(&event);
}

void SdlPlayer::clickBefore(size_t keyIndex, int row, int col) {
    clicks_.push_back({keyIndex, row, col, false});
}

void SdlPlayer::typeNext() {
    for (Click& c : clicks_) {
        if (c.keyIndex != next_ || c.done) continue;
        // After the last key next_ no longer moves, so without this mark a click due there would
        // be sent again at every further wait.
        c.done = true;  // once: the walk's keys are read before the next key is typed
        const WindowLayout& layout = window_.layout();
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = SDL_PRESSED;
        // Half a cell, scaled, is added to aim at the middle of the cell.
        click.button.x = layout.cellX(c.col) + kCellWidth * layout.scale / 2;
        click.button.y = layout.cellY(c.row) + kCellHeight * layout.scale / 2;
        push(click);
    }
    if (next_ >= keys_.size()) {
        if (!closeAfter_) return;
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        push(close);
        return;
    }
    const char key = keys_[next_++];
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = key;
    bool withText = true;
    if (key >= '0' && key <= '9') {
        // Only digits advance the counter: "7a77" gives the keypad, the top row, then the keypad
        // without Num Lock.
        switch (digitWay_++ % 3) {
            case 0: {  // the keypad, Num Lock on: its text follows
                static constexpr SDL_Scancode kPad[10] = {
                    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
                    SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,
                    SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};
                down.key.keysym.scancode = kPad[key - '0'];
                down.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(kPad[key - '0']);
                down.key.keysym.mod = KMOD_NUM;
                break;
            }
            case 1:  // the top row
                down.key.keysym.sym = key;
                break;
            default:  // the keypad without Num Lock: no text
                // SDL numbers the keypad 1 to 9 and then 0, so '7' adds 6 and '0' adds 9.
                down.key.keysym.scancode =
                    static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (key == '0' ? 9 : key - '1'));
                down.key.keysym.sym = SDLK_UNKNOWN;
                withText = false;
                break;
        }
    } else if (key == 27) {
        down.key.keysym.sym = SDLK_ESCAPE;
        withText = false;
    } else if (key == '\r') {
        down.key.keysym.sym = SDLK_RETURN;
        withText = false;
    } else {
        // SDL names letter keys by their small letter: 'Q' becomes key 'q' with Shift, while the
        // text event still carries "Q".
        down.key.keysym.sym = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
        down.key.keysym.mod = key >= 'A' && key <= 'Z' ? KMOD_LSHIFT : KMOD_NONE;
    }
    // The key goes down before its text arrives, the order in which SDL reports real typing.
    push(down);
    if (withText) push(text);
}

}  // namespace seneschal::test
