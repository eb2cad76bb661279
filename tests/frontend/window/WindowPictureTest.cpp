// The window's picture of a known page against a reference image, pixel for
// pixel: glyphs, colours, border and cursor. SENESCHAL_REFRESH_PICTURES=1
// writes the reference afresh (look at it before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "WindowSupport.h"
#include "frontend/window/PicturePng.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

const std::string kReference = std::string(SENESCHAL_WINDOW_TEST_DIR) + "/known-page.png";

Picture pictureOfDisplay(const TextDisplay& display) {
    return {kPictureWidth, kPictureHeight, pictureOf(display)};
}

Picture reference() {
    return readPng(kReference);
}

TEST(WindowPicture, TheKnownPageIsTheReferencePicture) {
    auto display = std::make_unique<TextDisplay>();
    drawKnownPage(*display);
    const Picture drawn = pictureOfDisplay(*display);
    if (std::getenv("SENESCHAL_REFRESH_PICTURES") != nullptr) {
        ASSERT_TRUE(writePng(kReference, drawn));
    }
    const Picture expected = reference();
    ASSERT_EQ(expected.width, kPictureWidth) << "cannot read " << kReference;
    EXPECT_EQ(firstDifference(drawn, expected), "");
}

// What the reference shows, seen by eye once and pinned here in numbers.
TEST(WindowPicture, TheReferenceShowsBorderColoursAndCursor) {
    const Picture p = reference();
    ASSERT_EQ(p.width, kPictureWidth);
    const auto at = [&](int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x]; };
    const auto cellPixel = [&](int row, int col, int dx, int dy) {
        return at(kBorderWidth + (col - 1) * kCellWidth + dx,
                  kBorderHeight + (row - 1) * kCellHeight + dy);
    };
    EXPECT_EQ(at(0, 0), 0x00AA00U) << "the green border";
    EXPECT_EQ(at(kPictureWidth - 1, kPictureHeight - 1), 0x00AA00U);
    // The full blocks of row 2 are their colours, whole.
    constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) {
        for (int d = 0; d < 16; ++d) EXPECT_EQ(cellPixel(2, c + 1, d, d), kColours[c]) << c;
    }
    // A letter's cell has both its colours, each glyph pixel two wide.
    const uint32_t top = cellPixel(3, 2, 0, 0);
    EXPECT_EQ(top, kColours[1]) << "B's background is blue";
    // The cursor is a full block in its cell's foreground colour.
    for (int d = 0; d < 16; ++d) {
        EXPECT_EQ(cellPixel(20, 10, d, d), 0x55FFFFU);
        EXPECT_EQ(cellPixel(20, 10, 15 - d, d), 0x55FFFFU);
    }
    EXPECT_EQ(cellPixel(25, 40, 0, 0), 0xAA5500U) << "the brown background";
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x + 1 < p.width; x += 2) {
            if (x >= kBorderWidth && x < kBorderWidth + kPageWidth) {
                ASSERT_EQ(at(x, y), at(x + 1, y))
                    << "glyph pixels come in pairs: " << x << ", " << y;
            }
        }
    }
}

TEST(WindowPicture, TheWindowShowsTheReferencePicture) {
    useOffscreenVideo();
    auto display = std::make_unique<TextDisplay>();
    drawKnownPage(*display);
    std::string error;
    auto window = WindowFrontEnd::open(*display, {}, error);
    ASSERT_NE(window, nullptr) << error;
    window->holdCursorBlink(true);
    window->present();
    const WindowLayout& layout = window->layout();
    const std::vector<uint32_t> shown = window->shownPixels();
    ASSERT_EQ(shown.size(), static_cast<size_t>(layout.width) * layout.height);
    // The picture as it stands in the window, at its scale.
    Picture seen{kPictureWidth, kPictureHeight, {}};
    const int left = layout.pageX - kBorderWidth * layout.scale;
    const int top = layout.pageY - kBorderHeight * layout.scale;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            seen.pixels.push_back(shown[static_cast<size_t>(top + y * layout.scale) * layout.width +
                                        left + x * layout.scale]);
        }
    }
    EXPECT_EQ(firstDifference(seen, reference()), "");

    // Dark, the cursor shows the cell's own character: the page without a cursor.
    window->holdCursorBlink(false);
    window->present();
    display->showCursor(false);
    const Picture without = pictureOfDisplay(*display);
    const std::vector<uint32_t> dark = window->shownPixels();
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            ASSERT_EQ(dark[static_cast<size_t>(top + y * layout.scale) * layout.width + left +
                           x * layout.scale],
                      without.pixels[static_cast<size_t>(y) * kPictureWidth + x])
                << x << ", " << y;
        }
    }
}

TEST(WindowPicture, F12SavesTheReferencePictureAsNumberedPngFiles) {
    auto display = std::make_unique<TextDisplay>();
    drawKnownPage(*display);
    TempDir dir;
    std::string error;
    EXPECT_EQ(savePicture(*display, dir.path(), error), "screenshot-001.png") << error;
    EXPECT_EQ(savePicture(*display, dir.path(), error), "screenshot-002.png") << error;
    EXPECT_EQ(firstDifference(readPng(dir.file("screenshot-001.png")), reference()), "");
    EXPECT_EQ(savePicture(*display, dir.path() + "/missing", error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace seneschal::test
