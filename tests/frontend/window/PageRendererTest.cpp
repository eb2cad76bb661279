/*
 * Draws a known text page into plain arrays of pixels and checks both the pixels and the
 * rectangles reported as changed. Each test lends a canvas's memory to a renderer, together with a
 * palette and the layout for that size, and then calls draw, which needs that target set first.
 * The page drawn at its own size serves as the reference for the enlarged and the cut picture.
 * Repeated draws on one renderer show that it reports only what differs from the draw before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WindowSupport.h"
#include "frontend/window/PageRenderer.h"

namespace seneschal::test {
namespace {

// Owns the pixels and lends them out through target(), so it has to outlive the drawing done into
// it. The guard widens the pitch but not the width the renderer is told, which makes writes past
// the end of a row visible.
struct Canvas {
    Canvas(int w, int h, int guard = 0)
        : width(w),
          height(h),
          pitch(w + guard),
          pixels(static_cast<size_t>(pitch) * h, kUntouched) {}
    static constexpr uint32_t kUntouched = 0xDEADBEEF;
    [[nodiscard]] PixelTarget target() { return {pixels.data(), pitch, width, height}; }
    [[nodiscard]] uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * pitch + x];
    }
    // pitch must stay declared before pixels: members are initialised in this order, and the size
    // of pixels is computed from pitch.
    int width, height, pitch;
    std::vector<uint32_t> pixels;
};

TEST(PageRenderer, ALargerWindowShowsThePictureScaledByAWholeFactorAndCentred) {
    auto display = std::make_unique<TextDisplay>();
    drawKnownPage(*display);
    Canvas one(kPictureWidth, kPictureHeight);
    PageRenderer a;
    a.setTarget(one.target(), xrgbPalette(), layoutInWindow(one.width, one.height));
    (void)a.draw(*display, true);

    Canvas two(1400, 900);  // scale 2 fits (1344 x 864), scale 3 does not
    const WindowLayout layout = layoutInWindow(two.width, two.height);
    ASSERT_EQ(layout.scale, 2);
    PageRenderer b;
    b.setTarget(two.target(), xrgbPalette(), layout);
    (void)b.draw(*display, true);
    // The margins are (1400 - 1344) / 2 = 28 and (900 - 864) / 2 = 18 pixels.
    const int left = (1400 - 2 * kPictureWidth) / 2;
    const int top = (900 - 2 * kPictureHeight) / 2;
    EXPECT_EQ(layout.pageX, left + 2 * kBorderWidth);
    EXPECT_EQ(layout.pageY, top + 2 * kBorderHeight);
    const uint32_t green = xrgbPalette()[kGreen];
    for (int y = 0; y < two.height; ++y) {
        for (int x = 0; x < two.width; ++x) {
            const int px = (x - left) / 2;
            const int py = (y - top) / 2;
            // The test on x and y themselves is needed because division rounds towards zero: for x
            // = 27 and left = 28, px is 0 and would pass for the picture's first column.
            const bool inPicture =
                x >= left && y >= top && px < kPictureWidth && py < kPictureHeight;
            const uint32_t want = inPicture ? one.at(px, py) : green;
            ASSERT_EQ(two.at(x, y), want) << x << ", " << y;
        }
    }
}

TEST(PageRenderer, ACursorMoveRedrawsItsTwoCellsAndNothingElse) {
    auto display = std::make_unique<TextDisplay>();
    drawKnownPage(*display);
    Canvas canvas(kPictureWidth * 2, kPictureHeight * 2);
    const WindowLayout layout = layoutInWindow(canvas.width, canvas.height);
    PageRenderer renderer;
    renderer.setTarget(canvas.target(), xrgbPalette(), layout);
    ASSERT_EQ(renderer.draw(*display, true).size(), 1U) << "the first picture is drawn whole";
    EXPECT_TRUE(renderer.draw(*display, true).empty()) << "nothing changed";

    display->locate(21, 12);
    const auto moved = renderer.draw(*display, true);
    ASSERT_EQ(moved.size(), 2U);
    const int cell = kCellWidth * 2;
    // The cell the cursor left comes first, then the one it entered. locate takes the row first,
    // while x follows from the column and y from the row.
    EXPECT_EQ(moved[0].x, layout.cellX(10));
    EXPECT_EQ(moved[0].y, layout.cellY(20));
    EXPECT_EQ(moved[1].x, layout.cellX(12));
    EXPECT_EQ(moved[1].y, layout.cellY(21));
    for (const PixelRect& r : moved) {
        EXPECT_EQ(r.w, cell);
        EXPECT_EQ(r.h, cell);
    }
    // The blink redraws the cursor's cell alone.
    const auto dark = renderer.draw(*display, false);
    ASSERT_EQ(dark.size(), 1U);
    EXPECT_EQ(dark[0].x, layout.cellX(12));
    // A new border colour is the whole window again.
    display->setBorder(kRed);
    // The blink stays dark as in the draw before, so the border is the only change.
    const auto border = renderer.draw(*display, false);
    ASSERT_EQ(border.size(), 1U);
    EXPECT_EQ(border[0].w, canvas.width);
    EXPECT_EQ(border[0].h, canvas.height);
    EXPECT_EQ(canvas.at(0, 0), xrgbPalette()[kRed]);
}

TEST(PageRenderer, AWindowTooSmallShowsThePictureCutAtItsEdgesAndWritesNoFurther) {
    auto display = std::make_unique<TextDisplay>();
    drawKnownPage(*display);
    Canvas full(kPictureWidth, kPictureHeight);
    PageRenderer a;
    a.setTarget(full.target(), xrgbPalette(), layoutInWindow(full.width, full.height));
    (void)a.draw(*display, true);

    Canvas small(300, 200, 8);  // 8 pixels of each row beyond the target
    PageRenderer b;
    b.setTarget(small.target(), xrgbPalette(), layoutInWindow(small.width, small.height));
    const auto changed = b.draw(*display, true);
    ASSERT_EQ(changed.size(), 1U);
    EXPECT_EQ(changed[0].w, 300);
    // The cut is centred: 186 columns and 116 rows are lost at the left and the top, so the
    // window's first pixel is the picture's pixel (186, 116).
    const int left = (kPictureWidth - 300) / 2;
    const int top = (kPictureHeight - 200) / 2;
    for (int y = 0; y < small.height; ++y) {
        // Runs over the pitch of 308 and not the width of 300, so the guard pixels are checked as
        // well.
        for (int x = 0; x < small.pitch; ++x) {
            const uint32_t want = x < small.width ? full.at(x + left, y + top) : Canvas::kUntouched;
            ASSERT_EQ(small.pixels[static_cast<size_t>(y) * small.pitch + x], want)
                << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace seneschal::test
