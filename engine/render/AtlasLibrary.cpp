// Sprite atlases as a scene sees them: frame maps, picture sizes and the library of
// atlases by name. Headless by default: a picture's size comes from its header and no
// pixel is decoded; a drawing program installs the SDL back end's decoder.
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/render/PictureSize.h"

namespace engine {
namespace {

// Ids count up from 1 across all atlases, so two atlases built under the same name still have
// different ids.
uint32_t NextAtlasId() {
    static uint32_t next = 0;
    return ++next;
}

// Returns false and leaves out untouched when the key is missing, is not a number or lies beyond
// ten million either way. The negated test also turns away NaN, and the bound keeps the cast and
// later sums such as x + w within an int. Fractions are cut towards zero: 12.9 gives 12.
bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    double v = it->get<double>();
    if (!(v >= -1e7 && v <= 1e7)) return false;
    out = static_cast<int>(v);
    return true;
}

// The picture's size as its header states it, without its pixels.
std::optional<AtlasPicture> ReadPictureHeader(const std::string& path, std::string& why) {
    const auto bytes = Paths::ReadFile(path);
    if (!bytes) {
        why = "cannot open the file";
        return std::nullopt;
    }
    const auto size = ReadPictureSize(*bytes, why);
    if (!size) return std::nullopt;
    return AtlasPicture{size->width, size->height, nullptr};
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, AtlasPicture picture)
    : name_(std::move(name)), id_(NextAtlasId()), picture_(std::move(picture)) {}

SpriteAtlas::~SpriteAtlas() = default;

const Sprite* SpriteAtlas::Find(const std::string& sprite) const {
    auto it = sprites_.find(sprite);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::FromFrameMap(const std::string& name, const std::string& json,
                                                       AtlasPicture picture) {
    // Taken before picture is moved into the atlas, because every frame below is checked against
    // this size.
    const int pw = picture.width, ph = picture.height;
    std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas(name, std::move(picture)));
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    nlohmann::json map = nlohmann::json::parse(json, nullptr, false);
    if (map.is_discarded() || !map.is_object() || !map.contains("frames") || !map["frames"].is_object()) {
        Log::Error("atlas " + name + ": the frame map is not a JSON object with frames");
        return nullptr;
    }
    for (auto it = map["frames"].begin(); it != map["frames"].end(); ++it) {
        const auto& f = it.value();
        Sprite s;
        // The atlas lives on the heap, so this back pointer stays valid when the unique_ptr is
        // handed on.
        s.atlas = atlas.get();
        s.name = it.key();
        // A bad frame is skipped and the rest still load. A frame may touch the picture's edge: in
        // a picture 100 wide, x 90 with w 10 passes and w 11 does not.
        if (!f.is_object() || !ReadInt(f, "x", s.x) || !ReadInt(f, "y", s.y) || !ReadInt(f, "w", s.w) ||
            !ReadInt(f, "h", s.h) || s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > pw ||
            s.y + s.h > ph) {
            Log::Warning("atlas " + name + ": bad frame " + s.name);
            continue;
        }
        if (auto b = f.find("border"); b != f.end()) {
            if (b->is_array() && b->size() == 4 && (*b)[0].is_number() && (*b)[1].is_number() &&
                (*b)[2].is_number() && (*b)[3].is_number()) {
                // Entries alternate between horizontal and vertical limits. On a 20 by 10 sprite,
                // [25, 4, -3, 12] becomes 20, 4, 0, 10. A malformed border only costs a warning,
                // and the frame is kept without it.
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
                                                      AtlasPicture picture) {
    const int pw = picture.width, ph = picture.height;
    std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas(name, std::move(picture)));
    Sprite s;
    s.atlas = atlas.get();
    s.name = spriteName;
    s.w = pw;
    s.h = ph;
    atlas->sprites_.emplace(spriteName, std::move(s));
    return atlas;
}

AtlasLibrary& AtlasLibrary::Get() {
    static AtlasLibrary library;
    return library;
}

// Atlases already loaded hold pictures from the previous reader, so a change of reader drops them
// all, and pointers obtained earlier must be fetched again.
void AtlasLibrary::SetPictureReader(AtlasPictureReader reader) {
    if (reader == reader_) return;
    reader_ = reader;
    Clear();
}

// Answers from the cache first, remembered failures included. Otherwise a frame map is preferred
// over a bare picture, and once a map is found a failure there does not fall back to the bare
// picture.
const SpriteAtlas* AtlasLibrary::Load(const std::string& name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
    std::unique_ptr<SpriteAtlas> atlas;
    const AtlasPictureReader read = reader_ ? reader_ : &ReadPictureHeader;
    const std::string base = Settings::Get().assetPrefix + name;
    std::string why;
    if (auto mapFile = Paths::FindAsset(base + ".json")) {
        auto text = Paths::ReadFile(*mapFile);
        // The picture sits next to its frame map.
        std::string picturePath = mapFile->substr(0, mapFile->size() - 5) + ".png";
        auto picture = read(picturePath, why);
        if (!picture) Log::Error("atlas " + name + ": cannot read " + picturePath + ": " + why);
        if (text && picture) atlas = SpriteAtlas::FromFrameMap(name, *text, std::move(*picture));
    } else if (auto pictureFile = Paths::FindAsset(base + ".png")) {
        auto picture = read(*pictureFile, why);
        if (!picture) Log::Error("atlas " + name + ": cannot read " + *pictureFile + ": " + why);
        // The only sprite is named after the last part of the path: "ui/logo" holds the sprite
        // "logo".
        size_t slash = name.find_last_of('/');
        if (picture)
            atlas = SpriteAtlas::FromPicture(name, slash == std::string::npos ? name : name.substr(slash + 1),
                                             std::move(*picture));
    } else {
        Log::Error("no sprite atlas " + name);
    }
    // A failed load is remembered as null, so a missing atlas costs one log line, not one per frame.
    auto& slot = atlases_[name];
    // The generation stays as it is, since this fills a name that had no entry, whereas Add may
    // replace one.
    slot = std::move(atlas);
    return slot.get();
}

// Null means either that the atlas failed to load, which Load has logged, or that it lacks the
// sprite, which is warned about once per atlas and sprite until Clear.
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

// Files the atlas under its own name, replacing any earlier one, whose sprites must not be used
// afterwards. Raising the generation changes the keys made by Image::KeyOf, so pictures kept from
// the old atlas no longer match.
const SpriteAtlas* AtlasLibrary::Add(std::unique_ptr<SpriteAtlas> atlas) {
    if (!atlas) return nullptr;
    auto& slot = atlases_[atlas->name()];
    slot = std::move(atlas);
    ++generation_;
    return slot.get();
}

// Also forgets failed loads and given warnings, so both are tried and logged afresh. The
// generation goes up and is not reset: a new sprite could land at an old one's address, and the
// pointer alone would then match a stale kept picture.
void AtlasLibrary::Clear() {
    atlases_.clear();
    reported_.clear();
    ++generation_;
}

}  // namespace engine
