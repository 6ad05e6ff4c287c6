#pragma once
// Sprite atlases: one picture with a JSON frame map
//   {"image": "UI.png", "width": W, "height": H,
//    "frames": {"white": {"x": 0, "y": 0, "w": 16, "h": 16, "border": [l, b, r, t]}, ...}}
// found at <asset root>/<asset prefix><Atlas>.json (engine/core/Settings.h). A picture without a frame map
// ("Textures/bg") is an atlas of one sprite named after the file.
//
// The frames and the picture's size are all a scene needs (AtlasLibrary.cpp, headless:
// the size comes from the PNG's header). The pixels, and what is read from them, belong
// to the SDL back end (SpriteAtlas.cpp), which a drawing program installs with
// InstallSdlRendering (engine/render/SdlRendering.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

class SpriteAtlas;

// 9-patch border in atlas pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// One colour of a sprite's texels (straight alpha), when they all have it.
struct FlatColor {
    bool flat = false;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Sprite {
    const SpriteAtlas* atlas = nullptr;
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas picture, origin top-left
    SpriteBorder border;
    Vec2 size() const { return {static_cast<float>(w), static_cast<float>(h)}; }
    // Whether the whole sprite, or the stretched part inside its border, is one colour:
    // such parts are drawn as fills. Worked out on first use, from the pixels (SDL back end).
    const FlatColor& WholeColor() const;
    const FlatColor& InsideColor() const;
    // Whether every texel is fully opaque: drawn untinted, such a sprite needs no blending.
    bool Opaque() const;

private:
    mutable FlatColor whole_, inside_;
    mutable bool wholeKnown_ = false, insideKnown_ = false;
    mutable signed char opaque_ = -1;  // not known yet
};

// An atlas's picture: its size, and its pixels (ARGB8888) where a program draws.
struct AtlasPicture {
    int width = 0, height = 0;
    std::shared_ptr<SDL_Surface> pixels;  // null in a headless program
};

// Reads the picture at a path; none, with why, when it cannot be read.
using AtlasPictureReader = std::optional<AtlasPicture> (*)(const std::string& path, std::string& why);

class SpriteAtlas {
public:
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Parses a frame map for a picture. Frames that fall outside the picture or are
    // malformed are dropped with a log line; null only for unusable input.
    static std::unique_ptr<SpriteAtlas> FromFrameMap(const std::string& name, const std::string& json,
                                                     AtlasPicture picture);
    // The whole picture as one sprite named spriteName.
    static std::unique_ptr<SpriteAtlas> FromPicture(const std::string& name, const std::string& spriteName,
                                                    AtlasPicture picture);
    // The same for a decoded picture that the atlas takes over (SDL back end).
    static std::unique_ptr<SpriteAtlas> FromFrameMap(const std::string& name, const std::string& json,
                                                     SDL_Surface* picture);
    static std::unique_ptr<SpriteAtlas> FromPicture(const std::string& name, const std::string& spriteName,
                                                    SDL_Surface* picture);

    const std::string& name() const { return name_; }
    // Unique for every atlas ever made, so texture caches never mistake a reloaded atlas.
    uint32_t id() const { return id_; }
    const Sprite* Find(const std::string& sprite) const;
    size_t spriteCount() const { return sprites_.size(); }
    const std::unordered_map<std::string, Sprite>& sprites() const { return sprites_; }
    // The pixels; null in a headless program.
    SDL_Surface* surface() const { return picture_.pixels.get(); }
    int width() const { return picture_.width; }
    int height() const { return picture_.height; }

private:
    SpriteAtlas(std::string name, AtlasPicture picture);

    std::string name_;
    uint32_t id_;
    AtlasPicture picture_;
    std::unordered_map<std::string, Sprite> sprites_;
};

// Atlases by name, loaded on first use and kept.
class AtlasLibrary {
public:
    static AtlasLibrary& Get();
    // How pictures are read: by default their size alone, from the header; the SDL back
    // end decodes them. A change of reader drops the atlases read so far.
    void SetPictureReader(AtlasPictureReader reader);
    // Null (with one log line per name) when the atlas cannot be found or read.
    const SpriteAtlas* Load(const std::string& name);
    // Null (with one log line per missing name) when the atlas or the sprite does not exist.
    const Sprite* FindSprite(const std::string& atlas, const std::string& sprite);
    // Adds or replaces an atlas (tests, generated content).
    const SpriteAtlas* Add(std::unique_ptr<SpriteAtlas> atlas);
    void Clear();
    // Changes whenever atlases are added or cleared, so holders of sprites look them up again.
    uint32_t generation() const { return generation_; }

private:
    uint32_t generation_ = 1;
    AtlasPictureReader reader_;
    std::unordered_map<std::string, std::unique_ptr<SpriteAtlas>> atlases_;
    std::unordered_map<std::string, bool> reported_;
};

}  // namespace engine
