// The window's picture as a PNG file (F12): the page in its border at its own
// size (a scale of 1, whatever the window's), with the cursor where the
// display shows it, written through libpng.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/TextDisplay.h"

namespace seneschal {

// The picture of the display's shown page, kPictureWidth x kPictureHeight
// pixels of 0x00RRGGBB, row by row.
[[nodiscard]] std::vector<uint32_t> pictureOf(const TextDisplay& display);

// PNG bytes of pixels (0x00RRGGBB, row by row); false with error set when
// libpng refuses.
bool encodePng(std::span<const uint32_t> pixels, int width, int height, std::vector<uint8_t>& png,
               std::string& error);

// Writes the picture to the first free "screenshot-NNN.png" in directory
// (empty: the current directory), never over a file. Its name, or empty with
// error set.
std::string savePicture(const TextDisplay& display, const std::string& directory,
                        std::string& error);

}  // namespace seneschal
