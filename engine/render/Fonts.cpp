/*
 * Hands out open fonts from a cache keyed by weight and pixel size. On a miss, Font starts SDL_ttf
 * if needed, gets the file from Path and opens it. The cache owns the fonts, so callers must not
 * close them, nor hold one across a later Font call, which may empty the cache.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace engine {

namespace {
constexpr size_t kMaxOpenFonts = 48;  // sizes come from layouts and animations; keep the set bounded
}

Fonts& Fonts::Get() {
    static Fonts fonts;
    return fonts;
}

Fonts::~Fonts() {
    Clear();
}

void Fonts::Clear() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

// An unsuccessful search is remembered too, as an empty path, and Clear does not undo it.
const std::string& Fonts::Path(bool bold) {
    int i = bold ? 1 : 0;
    if (!searched_[i]) {
        searched_[i] = true;
        const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        if (auto asset = Paths::FindAsset(Settings::Get().assetPrefix + "Fonts/" + file)) {
            path_[i] = *asset;
        } else {
            path_[i] = SystemPath(bold);
        }
    }
    return path_[i];
}

std::string Fonts::SystemPath(bool bold) {
    std::string system =
        std::string("/usr/share/fonts/truetype/dejavu/") + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    SDL_RWops* f = SDL_RWFromFile(system.c_str(), "rb");
    if (!f) return {};
    SDL_RWclose(f);
    return system;
}

TTF_Font* Fonts::Font(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!reported_) Log::Error(std::string("cannot start the font engine: ") + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    const std::string& path = Path(bold);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !path.empty() && path != SystemPath(bold)) {
        // A damaged font among the assets: say so once, and write with the system's copy.
        Log::Error("cannot read the font " + path + ": " + TTF_GetError());
        // The log line comes first because path refers to this very entry. The retry cannot loop:
        // the entry is now the system path or empty, and either fails the test above.
        path_[bold ? 1 : 0] = SystemPath(bold);
        return Font(bold, pixelSize);
    }
    if (!font) {
        if (!reported_)
            Log::Error("no DejaVu Sans font (install fonts-dejavu-core or put it in " +
                       Settings::Get().assetPrefix + "Fonts/)");
        reported_ = true;
        return nullptr;
    }
    // Emptied before the new font is stored, so the one being returned stays open.
    if (open_.size() >= kMaxOpenFonts) Clear();
    open_[key] = font;
    return font;
}

}  // namespace engine
