// The pixels of sprite atlases, in the SDL back end: pictures decoded with SDL_image into
// one pixel layout, and what drawing reads from them.
#include "engine/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SdlRendering.h"

namespace engine {
namespace {

// ABGR8888 (what the PNG decoders give for a picture with alpha) as ARGB8888: red and blue
// swap places. A plain loop, several times as fast as SDL's general conversion on the
// atlases read at every start.
SDL_Surface* FromAbgr(SDL_Surface* s) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 v = from[x];
            to[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return out;
}

// One pixel layout for every picture, so textures and pixel reads never guess.
SDL_Surface* Normalise(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = s->format->format == SDL_PIXELFORMAT_ABGR8888
                                 ? FromAbgr(s)
                                 : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace

namespace {

// The colour of every texel of a part of the picture, if it is the same everywhere.
FlatColor ColorOfArea(SDL_Surface* picture, int x0, int y0, int x1, int y1) {
    FlatColor out;
    // x1 and y1 are exclusive. An empty area or a picture without 4-byte texels gives a result
    // that is not flat. The area is not checked against the picture, so callers must pass one that
    // lies inside it.
    if (!picture || x0 >= x1 || y0 >= y1 || picture->format->BytesPerPixel != 4) return out;
    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0) return out;
    auto texel = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    };
    // Raw pixel values are compared and only the shared one is decoded, so the scan ends at the
    // first texel that differs.
    const Uint32 first = texel(x0, y0);
    bool same = true;
    for (int y = y0; y < y1 && same; ++y)
        for (int x = x0; x < x1; ++x)
            if (texel(x, y) != first) {
                same = false;
                break;
            }
    if (same) {
        SDL_GetRGBA(first, picture->format, &out.r, &out.g, &out.b, &out.a);
        out.flat = true;
    }
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    return out;
}

}  // namespace

bool Sprite::Opaque() const {
    if (opaque_ < 0) {
        // The answer starts as "not opaque" and is cached at once, so a missing picture, one
        // without an alpha mask or one that cannot be locked counts as needing blending and is not
        // tried again.
        opaque_ = 0;
        SDL_Surface* picture = atlas ? atlas->surface() : nullptr;
        if (picture && picture->format->BytesPerPixel == 4 && picture->format->Amask != 0 && w > 0 && h > 0 &&
            (!SDL_MUSTLOCK(picture) || SDL_LockSurface(picture) == 0)) {
            const Uint32 amask = picture->format->Amask;
            bool all = true;
            for (int row = y; row < y + h && all; ++row) {
                const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                                row * picture->pitch) +
                                x;
                for (int i = 0; i < w; ++i)
                    if ((p[i] & amask) != amask) {
                        all = false;
                        break;
                    }
            }
            opaque_ = all ? 1 : 0;
            if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
        }
    }
    return opaque_ == 1;
}

const FlatColor& Sprite::WholeColor() const {
    if (!wholeKnown_) {
        // Marked as known before the scan, so a sprite of several colours, or one without an
        // atlas, is not scanned on each call.
        wholeKnown_ = true;
        if (atlas) whole_ = ColorOfArea(atlas->surface(), x, y, x + w, y + h);
    }
    return whole_;
}

const FlatColor& Sprite::InsideColor() const {
    if (!insideKnown_) {
        insideKnown_ = true;
        // One texel more on each side: filtering reaches into the border's edge.
        int x0 = std::max(x, static_cast<int>(std::floor(x + border.left)) - 1);
        // With x = 10, w = 16 and side borders of 4, the middle is texels 14 to 21. x0 becomes 13
        // and x1 becomes 23 (exclusive), so 13 to 22 are compared. The max and min keep the extra
        // texel inside the sprite when a border is 0, and borders that overlap widely leave an
        // empty range, which is not flat.
        int x1 = std::min(x + w, static_cast<int>(std::ceil(x + w - border.right)) + 1);
        int y0 = std::max(y, static_cast<int>(std::floor(y + border.top)) - 1);
        int y1 = std::min(y + h, static_cast<int>(std::ceil(y + h - border.bottom)) + 1);
        if (atlas) inside_ = ColorOfArea(atlas->surface(), x0, y0, x1, y1);
    }
    return inside_;
}

namespace {

AtlasPicture Decoded(SDL_Surface* picture) {
    return {picture->w, picture->h, std::shared_ptr<SDL_Surface>(picture, &SDL_FreeSurface)};
}

}  // namespace

std::unique_ptr<SpriteAtlas> SpriteAtlas::FromFrameMap(const std::string& name, const std::string& json,
                                                       SDL_Surface* picture) {
    picture = Normalise(picture);
    if (!picture) {
        Log::Error("atlas " + name + ": no picture");
        return nullptr;
    }
    return FromFrameMap(name, json, Decoded(picture));
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::FromPicture(const std::string& name, const std::string& spriteName,
                                                      SDL_Surface* picture) {
    picture = Normalise(picture);
    if (!picture) return nullptr;
    return FromPicture(name, spriteName, Decoded(picture));
}

std::optional<AtlasPicture> DecodeAtlasPicture(const std::string& path, std::string& why) {
    SDL_Surface* picture = Normalise(IMG_Load(path.c_str()));
    if (!picture) {
        why = IMG_GetError();
        return std::nullopt;
    }
    return Decoded(picture);
}

}  // namespace engine
