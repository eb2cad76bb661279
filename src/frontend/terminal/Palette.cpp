#include "frontend/terminal/Palette.h"

#include <string_view>

namespace seneschal {

namespace {

// The display numbers its colours blue, green, cyan, red...; terminals number
// theirs red, green, yellow, blue...
constexpr std::array<int, 8> kAnsiOf{0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kDirectColours = 1 << 24;

constexpr int packed(Rgb c) {
    return (c.r << 16) | (c.g << 8) | c.b;
}

constexpr int squaredDistance(Rgb a, int r, int g, int b) {
    return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

constexpr int kWhite = 7;

constexpr bool bright(int colour) {
    return colour >= 8;
}

// The levels of red, green and blue in the 256-colour terminal's cube.
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

constexpr int nearestCube(Rgb colour) {
    const std::array<int, 6>& levels = kCubeLevels;
    int best = 16;
    int bestDistance = 1 << 30;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                const int d = squaredDistance(colour, levels[r], levels[g], levels[b]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = 16 + 36 * r + 6 * g + b;
                }
            }
        }
    }
    for (int i = 0; i < 24; ++i) {
        const int grey = 8 + 10 * i;
        const int d = squaredDistance(colour, grey, grey, grey);
        if (d < bestDistance) {
            bestDistance = d;
            best = 232 + i;
        }
    }
    return best;
}

// The 256-colour terminal's colour nearest each of the display's: worked out
// once, by the compiler, rather than for every attribute at each start.
constexpr std::array<int, 16> kCubeOfPalette = [] {
    std::array<int, 16> cube{};
    for (size_t c = 0; c < cube.size(); ++c) cube[c] = nearestCube(kTextPalette[c]);
    return cube;
}();

}  // namespace

ColourTier chooseColourTier(bool hasColours, int colours) {
    if (!hasColours) return ColourTier::none;
    return colours >= kDirectColours ? ColourTier::direct
           : colours >= 256          ? ColourTier::cube256
           : colours >= 16           ? ColourTier::sixteen
           : colours >= 8            ? ColourTier::eight
                                     : ColourTier::none;
}

ColourTier tierForEnvironment(ColourTier terminal, const char* noColor, const char* colorTerm) {
    if (noColor != nullptr && *noColor != '\0') return ColourTier::none;
    const std::string_view colours = colorTerm != nullptr ? colorTerm : "";
    if (terminal != ColourTier::none && (colours == "truecolor" || colours == "24bit")) {
        return ColourTier::direct;
    }
    return terminal;
}

int nearestCubeColour(Rgb colour) {
    return nearestCube(colour);
}

int tierColour(int colour, ColourTier tier) {
    colour &= 15;
    switch (tier) {
        case ColourTier::direct:
            return packed(kTextPalette[colour]);
        case ColourTier::cube256:
            return kCubeOfPalette[static_cast<size_t>(colour)];
        case ColourTier::sixteen:
            return kAnsiOf[colour & 7] + (bright(colour) ? 8 : 0);
        case ColourTier::eight:
            return kAnsiOf[colour & 7];
        case ColourTier::none:
            return 0;
    }
    return 0;
}

TerminalColours terminalColours(uint8_t attribute, ColourTier tier) {
    const int fg = attribute & 15;
    const int bg = attribute >> 4;
    TerminalColours out;
    out.blank = fg == bg;
    // A blank needs no colour of its own: it takes the pair of grey (or black)
    // on its background, which the screen has anyway.
    const int shownFg = out.blank ? (bg == 7 ? 0 : 7) : fg;
    switch (tier) {
        case ColourTier::none:
            // Coloured backgrounds (the message bar, the houses' land, the
            // cursor) in reverse video; bright text bold, dark grey dim.
            out.reverse = bg != 0;
            out.bold = bright(fg) && fg != 8 && !out.blank;
            out.dim = fg == 8 && !out.blank;
            return out;
        case ColourTier::eight:
            out.foreground = tierColour(shownFg, tier);
            out.background = tierColour(bg, tier);
            out.bold = bright(fg) && !out.blank;
            // A bright colour on its own dark one (light green on a house's
            // green land) would vanish where bold does not brighten: white
            // instead, or black on light grey. Dark grey stays bold black.
            if (!out.blank && fg != 8 && out.foreground == out.background) {
                out.foreground = tierColour(bg == 7 ? 0 : 7, tier);
            }
            // Blue on black cannot be read where bold does not brighten it
            // (house 1's lines and vassals, the streams): white on blue keeps
            // the colour and can be read anywhere.
            if (!out.blank && bg == 0 && (fg & 7) == 1) {
                out.foreground = tierColour(kWhite, tier);
                out.background = tierColour(1, tier);
            }
            return out;
        default:
            out.foreground = tierColour(shownFg, tier);
            out.background = tierColour(bg, tier);
            return out;
    }
}

}  // namespace seneschal
