// Straight-alpha colours in 0..1 and the helpers the palettes are built with.
#pragma once

#include <optional>
#include <string_view>

namespace artgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Rgba mix(Rgba x, Rgba y, float t);
inline Rgba lighten(Rgba c, float t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
inline Rgba darken(Rgba c, float t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
inline Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
// Relative luminance (sRGB weights, no linearisation): enough to pick a readable ink.
float luminance(Rgba c);
// Shifts the hue by degrees, keeping saturation and value.
Rgba shiftHue(Rgba c, float degrees);

// Parses the skin tables' colour text: red, green and blue 0..255 (fractions allowed) joined
// by '#'. Extra parts are ignored; fewer than three parts or a non-number gives nothing.
std::optional<Rgba> parseSkinColor(std::string_view text);

namespace palette {
// The game's own named colours.
constexpr Rgba kDefaultWall = rgb(77, 112, 250);
constexpr Rgba kDot = rgb(61, 43, 99);
constexpr Rgba kDarkDot = rgb(240, 233, 255);
constexpr Rgba kDarkText = rgb(244, 244, 244);
constexpr Rgba kLayerBlue = rgb(79, 98, 210);
constexpr Rgba kLayerDark = rgb(100, 56, 175);
// UI accents chosen to sit beside them.
constexpr Rgba kWhite = rgb(255, 255, 255);
constexpr Rgba kInk = rgb(61, 43, 99);
constexpr Rgba kBlue = rgb(77, 112, 250);
constexpr Rgba kGreen = rgb(64, 196, 130);
constexpr Rgba kOrange = rgb(255, 150, 70);
constexpr Rgba kRed = rgb(245, 98, 98);
constexpr Rgba kYellow = rgb(255, 200, 64);
constexpr Rgba kPurple = rgb(132, 94, 230);
constexpr Rgba kGrey = rgb(176, 180, 204);
constexpr Rgba kGem = rgb(72, 196, 255);
constexpr Rgba kGold = rgb(255, 190, 60);
constexpr Rgba kWood = rgb(196, 120, 72);
}  // namespace palette

}  // namespace artgen
