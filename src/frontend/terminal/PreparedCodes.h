// The terminal's control strings formatted in advance: every cursor address,
// motion, count and colour the screen can need is filled in once, when the
// terminal's size is known, so that sending one while the game runs is a copy
// of a few bytes, with no formatting and no allocation.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/TerminalCodes.h"

namespace seneschal {

class PreparedCodes {
  public:
    static constexpr int kTableColours = 256;
    // Which of the display's 16 colours a direct colour 0xRRGGBB is; -1 for none.
    [[nodiscard]] static int paletteIndexOf(int packed);

    // The colours a terminal may be sent, by number: where only some are ever
    // sent, only those are formatted (each through terminfo's interpreter).
    using Colours = std::bitset<kTableColours>;
    explicit PreparedCodes(TerminalCodes codes, const Colours& colours = Colours().set());

    // Formats the codes whose parameters depend on the size.
    void setSize(int rows, int cols);

    // What the terminal can do: the control strings as terminfo gives them.
    [[nodiscard]] const TerminalCodes& raw() const { return raw_; }

    // Ready to send; empty where the terminal has no such code. Rows and
    // columns are 0-based and within the size; counts are 1 up to the width.
    [[nodiscard]] std::string_view moveTo(int row, int col) const;
    [[nodiscard]] std::string_view toColumn(int col) const { return toColumn_.at(col); }
    [[nodiscard]] std::string_view toRow(int row) const { return toRow_.at(row); }
    [[nodiscard]] std::string_view right(int count) const { return right_.at(count); }
    [[nodiscard]] std::string_view left(int count) const { return left_.at(count); }
    [[nodiscard]] std::string_view insertChars(int count) const { return insertChars_.at(count); }
    [[nodiscard]] std::string_view deleteChars(int count) const { return deleteChars_.at(count); }
    [[nodiscard]] std::string_view eraseChars(int count) const { return eraseChars_.at(count); }
    // What follows a character to make count of it in all (count 2 and up);
    // empty where the terminal cannot repeat.
    [[nodiscard]] std::string_view repeatTo(int count) const { return repeat_.at(count); }
    [[nodiscard]] std::string_view scrollRegion(int top, int bottom) const;
    // A colour number 0..255, or in direct colour one of the display's 16
    // colours packed as 0xRRGGBB.
    [[nodiscard]] std::string_view foreground(int colour) const {
        return colour < kTableColours ? foreground_.at(colour)
                                      : paletteForeground_.at(paletteIndexOf(colour));
    }
    [[nodiscard]] std::string_view background(int colour) const {
        return colour < kTableColours ? background_.at(colour)
                                      : paletteBackground_.at(paletteIndexOf(colour));
    }

    // The codes without parameters, padding left out.
    std::string rightOne;
    std::string leftOne;
    std::string plain;
    std::string plainColours;
    std::string bold;
    std::string dim;
    std::string reverse;
    std::string hideCursor;
    std::string showCursor;
    std::string brightCursor;
    std::string clear;
    std::string scrollForward;
    std::string scrollReverse;
    std::string deleteChar;

  private:
    // One code formatted for the parameters 0 .. size-1 (a row-major grid
    // for two), back to back in one string.
    class Table {
      public:
        template <typename Format>
        void fill(size_t size, Format format);
        // Only the entries wanted; the others are empty.
        template <typename Format>
        void fill(size_t size, const Colours& wanted, Format format);
        [[nodiscard]] std::string_view at(int index) const;

      private:
        std::string bytes_;
        std::vector<uint32_t> ends_;
    };

    TerminalCodes raw_;
    int rows_ = 0;
    int cols_ = 0;
    Table moveTo_;
    Table toColumn_;
    Table toRow_;
    Table right_;
    Table left_;
    Table insertChars_;
    Table deleteChars_;
    Table eraseChars_;
    Table repeat_;
    Table scrollRegion_;
    Table foreground_;
    Table paletteForeground_;  // the display's 16 colours as direct colour
    Table paletteBackground_;
    Table background_;
};

}  // namespace seneschal
