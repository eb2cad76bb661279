// The colours of the text display on a terminal, in tiers by what the terminal
// can do: the display's exact palette where it takes any colour (direct colour)
// or the fixed 256-colour cube; the terminal's own 16 colours; its 8 colours
// with bold for the bright ones; or no colour at all, with reverse video for
// coloured backgrounds.
#pragma once

#include <array>
#include <cstdint>

#include "platform/TextPalette.h"

namespace seneschal {

enum class ColourTier : uint8_t { none, eight, sixteen, cube256, direct };

// The best tier for a terminal with these many colours. The screen writes its
// colours as codes of their own, never through colour pairs, so the pairs a
// terminal reports take nothing away.
[[nodiscard]] ColourTier chooseColourTier(bool hasColours, int colours);

// The tier once the player's environment has its say (null: not set): NO_COLOR
// set and not empty means no colour at all; COLORTERM "truecolor" or "24bit"
// means a terminal of colours takes any colour, whatever TERM says.
[[nodiscard]] ColourTier tierForEnvironment(ColourTier terminal, const char* noColor,
                                            const char* colorTerm);

// The nearest entry of the 256-colour cube or grey ramp (16..255; the first 16
// are the terminal's theme and vary).
[[nodiscard]] int nearestCubeColour(Rgb colour);

// How one display attribute is drawn on a terminal of the given tier.
struct TerminalColours {
    int foreground = 0;  // a colour number of the tier (RGB packed for direct colour)
    int background = 0;
    bool bold = false;
    bool reverse = false;
    bool dim = false;
    bool blank = false;  // the character cannot be seen: draw a blank
    friend bool operator==(const TerminalColours&, const TerminalColours&) = default;
};

// attribute = background * 16 + foreground. Background bit 3 is taken as a
// bright background, never as blinking.
[[nodiscard]] TerminalColours terminalColours(uint8_t attribute, ColourTier tier);

// The number of a display colour 0..15 in the tier (foreground use).
[[nodiscard]] int tierColour(int colour, ColourTier tier);

}  // namespace seneschal
