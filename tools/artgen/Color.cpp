/*
 * Blends, hue-shifts and parses colours held as 0..1 floats. The functions keep no state between
 * calls. Parsing clamps its channels, while mix() takes t as given, so a t outside 0..1
 * extrapolates.
 */
#include "Color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace artgen {

Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

float luminance(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Rgba shiftHue(Rgba c, float degrees) {
    // Goes through hue, saturation and value. Pure red shifted by 120 has h = 120, cc = 1 and xx =
    // 0, lands in the h < 180 case and becomes green. Greys have delta 0 and come back unchanged.
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float delta = mx - mn, h = 0;
    if (delta > 0) {
        if (mx == c.r)
            h = 60 * std::fmod((c.g - c.b) / delta, 6.0f);
        else if (mx == c.g)
            h = 60 * ((c.b - c.r) / delta + 2);
        else
            h = 60 * ((c.r - c.g) / delta + 4);
    }
    float s = mx > 0 ? delta / mx : 0, v = mx;
    // h can be as low as -60, when red leads and blue exceeds green. Adding 720 keeps the sum from
    // going negative for shifts down to -660.
    h = std::fmod(h + degrees + 720.0f, 360.0f);
    float cc = v * s, xx = cc * (1 - std::fabs(std::fmod(h / 60, 2.0f) - 1)), m = v - cc;
    float r = 0, g = 0, b = 0;
    if (h < 60)
        r = cc, g = xx;
    else if (h < 120)
        r = xx, g = cc;
    else if (h < 180)
        g = cc, b = xx;
    else if (h < 240)
        g = xx, b = cc;
    else if (h < 300)
        r = xx, b = cc;
    else
        r = cc, b = xx;
    return {r + m, g + m, b + m, c.a};
}

std::optional<Rgba> parseSkinColor(std::string_view text) {
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        size_t end = text.find('#');
        std::string part(text.substr(0, end));
        // from_chars for float is locale-free, so "12.5" reads the same everywhere.
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), channel[i]);
        if (ec != std::errc() || ptr != part.data() + part.size() || part.empty()) return std::nullopt;
        // from_chars accepts "inf" and "nan", and clamp would not turn a NaN into a usable
        // channel.
        if (!std::isfinite(channel[i])) return std::nullopt;
        channel[i] = std::clamp(channel[i], 0.0f, 255.0f) / 255.0f;
        if (end == std::string_view::npos) {
            if (i < 2) return std::nullopt;
            break;
        }
        text.remove_prefix(end + 1);
    }
    return Rgba{channel[0], channel[1], channel[2], 1};
}

}  // namespace artgen
