/*
 * Draws the page into memory with a renderer of its own, packs the pixels into RGB bytes, has
 * libpng encode them and hands the result to a numbered file. savePicture runs these steps in
 * order and stops with an empty name if encoding fails, before any file is written.
 */
#include "frontend/window/PicturePng.h"

#include <png.h>

#include "frontend/window/PageRenderer.h"
#include "frontend/window/WindowLayout.h"
#include "platform/FileIo.h"

namespace seneschal {

std::vector<uint32_t> pictureOf(const TextDisplay& display) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    PageRenderer renderer;
    // The pitch equals the width, so rows follow each other without gaps, as encodePng expects.
    renderer.setTarget({pixels.data(), kPictureWidth, kPictureWidth, kPictureHeight}, xrgbPalette(),
                       layoutInWindow(kPictureWidth, kPictureHeight));
    // The cursor as it is when lit: a picture does not blink.
    (void)renderer.draw(display, true);
    return pixels;
}

bool encodePng(std::span<const uint32_t> pixels, int width, int height, std::vector<uint8_t>& png,
               std::string& error) {
    // The signs are tested first, since a negative size would turn huge in the cast. The count
    // must match because libpng reads height full rows.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        error = "no picture to save";
        return false;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const uint32_t p : pixels) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A positive stride tells libpng that the top row comes first.
    const auto stride = static_cast<png_int_32>(width * 3);
    // Once to learn the size, once to write.
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only stores the needed byte count in size.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), stride, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), stride, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // The second call sets size to the bytes really written, so any surplus is cut off.
    png.resize(size);
    return true;
}

std::string savePicture(const TextDisplay& display, const std::string& directory,
                        std::string& error) {
    std::vector<uint8_t> png;
    // The temporary picture lives until the whole condition is evaluated, so the span into it
    // stays valid during encoding.
    if (!encodePng(pictureOf(display), kPictureWidth, kPictureHeight, png, error)) return {};
    return writeNumberedFile(directory, "screenshot-", ".png", png, error);
}

}  // namespace seneschal
