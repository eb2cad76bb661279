/*
 * Paints the display's page into a pixel buffer and reports which areas changed. setTarget
 * supplies the buffer, colours and layout and marks everything stale; until then draw returns
 * nothing. Each draw compares the page cell by cell with the copy kept from the last one, sends
 * the differing cells to drawCell and gathers their areas through addDamage. A stale picture or a
 * new border colour makes it repaint the whole target instead.
 */
#include "frontend/window/PageRenderer.h"

#include <algorithm>
#include <cstring>

#include "frontend/window/Glyphs.h"
#include "platform/TextPalette.h"

namespace seneschal {

namespace {

// The widest row of one cell: 16 pixels at scale 1, and room for any scale
// up to a window of 8192 pixels.
constexpr int kMaxScale = 8192 / kPictureWidth + 1;

}  // namespace

PixelPalette xrgbPalette() {
    PixelPalette palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgb c = kTextPalette[i];
        // Red lands in bits 16 to 23, green in 8 to 15, blue in 0 to 7: AA, 55, 00 becomes
        // 0x00AA5500.
        palette[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    return palette;
}

void PageRenderer::setTarget(PixelTarget target, const PixelPalette& palette,
                             const WindowLayout& layout) {
    target_ = target;
    palette_ = palette;
    layout_ = layout;
    // drawCell builds its rows in an array sized for kMaxScale, so a larger scale would write past
    // its end.
    layout_.scale = std::clamp(layout_.scale, 1, kMaxScale);
    fresh_ = true;
}

std::span<const PixelRect> PageRenderer::draw(const TextDisplay& display, bool cursorLit) {
    damageCount_ = 0;
    // Leaving before fresh_ is cleared keeps the full redraw pending for when a target is set.
    if (target_.pixels == nullptr) return {};
    const int page =
        display.shownPage() >= 0 && display.shownPage() < kDisplayPages ? display.shownPage() : 0;
    const bool cursorShown = display.cursorShown() && cursorLit;
    const int cursorRow = display.printRow();
    const int cursorCol = display.printCol();
    const int border = display.border() & 15;
    // border_ starts at -1, which no masked colour equals.
    const bool all = fresh_ || border != border_;
    if (all) {
        drawBorder(palette_[border]);
        border_ = border;
        // This one rectangle covers everything, so the row loop adds none when all is set and
        // damage_ needs only one entry per row.
        addDamage(0, 0, target_.width, target_.height);
    }
    for (int row = 1; row <= kScreenRows; ++row) {
        int first = 0;
        int last = 0;
        for (int col = 1; col <= kScreenCols; ++col) {
            // The cursor is part of what is compared, so both the cell it leaves and the cell it
            // enters differ from their stored copies, even with the same text.
            const Cell cell{display.charAt(page, row, col), display.attrAt(page, row, col),
                            cursorShown && row == cursorRow && col == cursorCol};
            Cell& before = drawn_[static_cast<size_t>((row - 1) * kScreenCols + col - 1)];
            if (!all && cell == before) continue;
            before = cell;
            drawCell(row, col, cell);
            // Columns count from 1, so 0 means nothing has changed in this row yet. Changes at
            // columns 3 and 7 give one rectangle five cells wide, unchanged cells between them
            // included.
            if (first == 0) first = col;
            last = col;
        }
        if (first != 0 && !all) {
            const int size = layout_.scale;
            addDamage(layout_.cellX(first), layout_.cellY(row),
                      (last - first + 1) * kCellWidth * size, kCellHeight * size);
        }
    }
    fresh_ = false;
    return {damage_.data(), damageCount_};
}

void PageRenderer::addDamage(int x, int y, int w, int h) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + w, target_.width);
    const int bottom = std::min(y + h, target_.height);
    // Clipping may leave nothing: an area wholly outside the target is dropped. One at x = -4, 16
    // wide, is kept as 12 pixels from 0.
    if (right <= left || bottom <= top || damageCount_ == damage_.size()) return;
    damage_[damageCount_++] = PixelRect{left, top, right - left, bottom - top};
}

void PageRenderer::drawBorder(uint32_t colour) {
    // Only the pixels around the page: the page's own are drawn cell by cell.
    const int pageLeft = std::clamp(layout_.pageX, 0, target_.width);
    // Clamping keeps the fills below inside each line even when the page is larger than the
    // target.
    const int pageTop = std::clamp(layout_.pageY, 0, target_.height);
    const int pageRight = std::clamp(layout_.pageX + kPageWidth * layout_.scale, 0, target_.width);
    const int pageBottom =
        std::clamp(layout_.pageY + kPageHeight * layout_.scale, 0, target_.height);
    for (int y = 0; y < target_.height; ++y) {
        uint32_t* line = target_.pixels + static_cast<ptrdiff_t>(y) * target_.pitch;
        if (y < pageTop || y >= pageBottom) {
            std::fill(line, line + target_.width, colour);
        } else {
            std::fill(line, line + pageLeft, colour);
            std::fill(line + pageRight, line + target_.width, colour);
        }
    }
}

void PageRenderer::drawCell(int row, int col, const Cell& cell) {
    const int scale = layout_.scale;
    const int cellWidth = kCellWidth * scale;
    const int x = layout_.cellX(col);
    const int y = layout_.cellY(row);
    // The part of the cell inside the target.
    const int left = std::max(x, 0);
    const int right = std::min(x + cellWidth, target_.width);
    // Without this, a cell beyond either side would give a negative width, which becomes a huge
    // byte count in memcpy.
    if (right <= left) return;
    const uint32_t foreground = palette_[cell.attr & 15];
    // All four high bits pick the background: 0x1E is colour 14 on colour 1.
    const uint32_t background = palette_[cell.attr >> 4];
    const GlyphRows& glyph = kGlyphs[cell.ch];
    // One row of the glyph is made once, then copied to the scale's rows.
    std::array<uint32_t, kCellWidth * kMaxScale> pixels;
    const int dot = 2 * scale;  // a glyph pixel is twice as wide as tall
    for (int glyphRow = 0; glyphRow < kGlyphHeight; ++glyphRow) {
        const int top = y + glyphRow * scale;
        if (top + scale <= 0 || top >= target_.height) continue;
        const unsigned bits = cell.cursor ? 0xFFu : glyph[static_cast<size_t>(glyphRow)];
        uint32_t* out = pixels.data();
        // The mask reaches zero after eight pixels. At scale 3 each is 6 wide, filling the cell's
        // 48.
        for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
            const uint32_t colour = (bits & mask) != 0 ? foreground : background;
            std::fill(out, out + dot, colour);
            out += dot;
        }
        const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
        for (int line = std::max(top, 0); line < std::min(top + scale, target_.height); ++line) {
            // Starting at left - x skips the columns cut off by the target's left edge.
            std::memcpy(target_.pixels + static_cast<ptrdiff_t>(line) * target_.pitch + left,
                        pixels.data() + (left - x), bytes);
        }
    }
}

}  // namespace seneschal
