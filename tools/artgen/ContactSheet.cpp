// Lays an atlas's sprites out in rows with their names, over a checkerboard so that white and
// translucent art is visible.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>

#include <algorithm>

#include "Atlases.h"

namespace artgen {

namespace {

// Repeats each source pixel as a zoom by zoom block without smoothing: at zoom 3, output columns 0
// to 2 all read source column 0.
Image enlarged(const Image& src, int zoom) {
    Image out(src.width * zoom, src.height * zoom);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* s = src.pixel(x / zoom, y / zoom);
            std::copy(s, s + 4, out.pixel(x, y));
        }
    return out;
}

}  // namespace

Image buildContactSheet(const Atlas& atlas, const std::string& filter, int zoom) {
    std::vector<Sprite> shown;
    auto wanted = [&](const std::string& name) {  // any of the comma-separated parts
        for (size_t start = 0;;) {
            size_t end = filter.find(',', start);
            // A part may match anywhere in the name, and an empty part matches every name, so an
            // empty filter or a trailing comma shows the whole atlas.
            if (name.find(filter.substr(start, end - start)) != std::string::npos) return true;
            if (end == std::string::npos) return false;
            start = end + 1;
        }
    };
    for (const Sprite& s : atlas.sprites())
        if (wanted(s.name)) shown.push_back({s.name, enlarged(s.image, zoom), s.border});
    constexpr int kWidth = 1400, kGap = 12, kLabel = 12;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Sprite& s : shown) {
        // Reserves 8 pixels per label character so that neighbouring names don't overlap: a
        // 20-character name takes 160 even under a 32-pixel sprite.
        int w = std::max(s.image.width, int(s.name.size()) * 8), h = s.image.height + kLabel;
        // The next row starts below the tallest item of the finished one, so rowHeight is added to
        // y before it is reset.
        if (x + w + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    Image sheet(kWidth, y + rowHeight + kGap);
    for (int py = 0; py < sheet.height; ++py)
        for (int px = 0; px < sheet.width; ++px) {
            uint8_t v = ((px / 16 + py / 16) % 2) ? 226 : 208;
            uint8_t* d = sheet.pixel(px, py);
            d[0] = v, d[1] = v, d[2] = uint8_t(v + 12), d[3] = 255;
        }
    // places[i] belongs to shown[i], here and for the labels, so both lists must keep the same
    // order.
    for (size_t i = 0; i < places.size(); ++i) sheet.composite(shown[i].image, places[i].x, places[i].y);
    // The surface borrows sheet.rgba instead of copying it, so the labels drawn below land
    // directly in the returned image. The buffer must not be resized or moved while the surface
    // exists.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(sheet.rgba.data(), sheet.width, sheet.height,
                                                              32, sheet.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {
        for (size_t i = 0; i < places.size(); ++i) {
            const Sprite& s = shown[i];
            stringRGBA(r, Sint16(places[i].x), Sint16(places[i].y + s.image.height + 2), s.name.c_str(), 40,
                       30, 80, 255);
        }
        SDL_RenderFlush(r);
        gfxPrimitivesSetFont(nullptr, 0, 0);  // the glyph cache belongs to this renderer
        SDL_DestroyRenderer(r);
    }
    if (surface) SDL_FreeSurface(surface);
    return sheet;
}

}  // namespace artgen
