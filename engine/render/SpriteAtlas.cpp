#include "engine/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

uint32_t NextAtlasId() {
    static uint32_t next = 0;
    return ++next;
}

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

bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    double v = it->get<double>();
    if (!(v >= -1e7 && v <= 1e7)) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

namespace {

// The colour of every texel of a part of the picture, if it is the same everywhere.
FlatColor ColorOfArea(SDL_Surface* picture, int x0, int y0, int x1, int y1) {
    FlatColor out;
    if (!picture || x0 >= x1 || y0 >= y1 || picture->format->BytesPerPixel != 4) return out;
    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0) return out;
    auto texel = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    };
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
        int x1 = std::min(x + w, static_cast<int>(std::ceil(x + w - border.right)) + 1);
        int y0 = std::max(y, static_cast<int>(std::floor(y + border.top)) - 1);
        int y1 = std::min(y + h, static_cast<int>(std::ceil(y + h - border.bottom)) + 1);
        if (atlas) inside_ = ColorOfArea(atlas->surface(), x0, y0, x1, y1);
    }
    return inside_;
}

SpriteAtlas::SpriteAtlas(std::string name, SDL_Surface* surface)
    : name_(std::move(name)), id_(NextAtlasId()), surface_(surface) {}

SpriteAtlas::~SpriteAtlas() {
    if (surface_) SDL_FreeSurface(surface_);
}

int SpriteAtlas::width() const {
    return surface_ ? surface_->w : 0;
}
int SpriteAtlas::height() const {
    return surface_ ? surface_->h : 0;
}

const Sprite* SpriteAtlas::Find(const std::string& sprite) const {
    auto it = sprites_.find(sprite);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::FromFrameMap(const std::string& name, const std::string& json,
                                                       SDL_Surface* picture) {
    picture = Normalise(picture);
    if (!picture) {
        Log::Error("atlas " + name + ": no picture");
        return nullptr;
    }
    std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas(name, picture));
    nlohmann::json map = nlohmann::json::parse(json, nullptr, false);
    if (map.is_discarded() || !map.is_object() || !map.contains("frames") || !map["frames"].is_object()) {
        Log::Error("atlas " + name + ": the frame map is not a JSON object with frames");
        return nullptr;
    }
    for (auto it = map["frames"].begin(); it != map["frames"].end(); ++it) {
        const auto& f = it.value();
        Sprite s;
        s.atlas = atlas.get();
        s.name = it.key();
        if (!f.is_object() || !ReadInt(f, "x", s.x) || !ReadInt(f, "y", s.y) || !ReadInt(f, "w", s.w) ||
            !ReadInt(f, "h", s.h) || s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > picture->w ||
            s.y + s.h > picture->h) {
            Log::Warning("atlas " + name + ": bad frame " + s.name);
            continue;
        }
        if (auto b = f.find("border"); b != f.end()) {
            if (b->is_array() && b->size() == 4 && (*b)[0].is_number() && (*b)[1].is_number() &&
                (*b)[2].is_number() && (*b)[3].is_number()) {
                s.border = {Clamp((*b)[0].get<float>(), 0, static_cast<float>(s.w)),
                            Clamp((*b)[1].get<float>(), 0, static_cast<float>(s.h)),
                            Clamp((*b)[2].get<float>(), 0, static_cast<float>(s.w)),
                            Clamp((*b)[3].get<float>(), 0, static_cast<float>(s.h))};
            } else {
                Log::Warning("atlas " + name + ": bad border on " + s.name);
            }
        }
        atlas->sprites_.emplace(s.name, std::move(s));
    }
    return atlas;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::FromPicture(const std::string& name, const std::string& spriteName,
                                                      SDL_Surface* picture) {
    picture = Normalise(picture);
    if (!picture) return nullptr;
    std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas(name, picture));
    Sprite s;
    s.atlas = atlas.get();
    s.name = spriteName;
    s.w = picture->w;
    s.h = picture->h;
    atlas->sprites_.emplace(spriteName, std::move(s));
    return atlas;
}

AtlasLibrary& AtlasLibrary::Get() {
    static AtlasLibrary library;
    return library;
}

const SpriteAtlas* AtlasLibrary::Load(const std::string& name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
    std::unique_ptr<SpriteAtlas> atlas;
    const std::string base = Settings::Get().assetPrefix + name;
    if (auto mapFile = Paths::FindAsset(base + ".json")) {
        auto text = Paths::ReadFile(*mapFile);
        // The picture sits next to its frame map.
        std::string picturePath = mapFile->substr(0, mapFile->size() - 5) + ".png";
        SDL_Surface* picture = IMG_Load(picturePath.c_str());
        if (!picture) Log::Error("atlas " + name + ": cannot read " + picturePath + ": " + IMG_GetError());
        if (text && picture)
            atlas = SpriteAtlas::FromFrameMap(name, *text, picture);
        else if (picture)
            SDL_FreeSurface(picture);
    } else if (auto pictureFile = Paths::FindAsset(base + ".png")) {
        SDL_Surface* picture = IMG_Load(pictureFile->c_str());
        if (!picture) Log::Error("atlas " + name + ": cannot read " + *pictureFile + ": " + IMG_GetError());
        size_t slash = name.find_last_of('/');
        atlas = SpriteAtlas::FromPicture(name, slash == std::string::npos ? name : name.substr(slash + 1),
                                         picture);
    } else {
        Log::Error("no sprite atlas " + name);
    }
    // A failed load is remembered as null, so a missing atlas costs one log line, not one per frame.
    auto& slot = atlases_[name];
    slot = std::move(atlas);
    return slot.get();
}

const Sprite* AtlasLibrary::FindSprite(const std::string& atlasName, const std::string& sprite) {
    const SpriteAtlas* atlas = Load(atlasName);
    if (!atlas) return nullptr;
    if (const Sprite* s = atlas->Find(sprite)) return s;
    std::string key = atlasName + "/" + sprite;
    if (!reported_[key]) {
        reported_[key] = true;
        Log::Warning("atlas " + atlasName + " has no sprite " + sprite);
    }
    return nullptr;
}

const SpriteAtlas* AtlasLibrary::Add(std::unique_ptr<SpriteAtlas> atlas) {
    if (!atlas) return nullptr;
    auto& slot = atlases_[atlas->name()];
    slot = std::move(atlas);
    ++generation_;
    return slot.get();
}

void AtlasLibrary::Clear() {
    atlases_.clear();
    reported_.clear();
    ++generation_;
}

}  // namespace engine
