#include "Atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace artgen {

bool Atlas::add(Sprite sprite) {
    for (const Sprite& s : sprites_) {
        if (s.name == sprite.name) {
            std::fprintf(stderr, "artgen: %s: duplicate sprite %s\n", name_.c_str(), sprite.name.c_str());
            duplicate_ = true;
            return false;
        }
    }
    sprites_.push_back(std::move(sprite));
    return true;
}

namespace {

struct Placement {
    int width = 0, height = 0;
    std::vector<std::array<int, 2>> origins;  // top-left of each padded cell
};

// Shelves left to right, tallest first; returns no placement when a sprite is wider than width.
std::optional<Placement> shelfPack(const std::vector<Sprite>& sprites, const std::vector<size_t>& order,
                                   int width) {
    Placement p;
    p.width = width;
    p.origins.resize(sprites.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        int w = sprites[i].image.width + 2 * Atlas::kPadding;
        int h = sprites[i].image.height + 2 * Atlas::kPadding;
        if (w > width) return std::nullopt;
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        p.origins[i] = {x, y};
        x += w;
        shelf = std::max(shelf, h);
    }
    p.height = (y + shelf + 3) / 4 * 4;
    return p;
}

// Copies the sprite and repeats its outermost pixels into the padding, so that filtering at
// the frame's edge samples the sprite's own colour rather than a neighbour's.
void blitExtruded(Image& atlas, const Image& sprite, int x, int y) {
    const int pad = Atlas::kPadding;
    for (int row = -pad; row < sprite.height + pad; ++row) {
        int sy = std::clamp(row, 0, sprite.height - 1);
        for (int col = -pad; col < sprite.width + pad; ++col) {
            int sx = std::clamp(col, 0, sprite.width - 1);
            const uint8_t* s = sprite.pixel(sx, sy);
            uint8_t* d = atlas.pixel(x + col, y + row);
            std::copy(s, s + 4, d);
        }
    }
}

}  // namespace

bool Atlas::pack() {
    if (duplicate_) return false;
    std::vector<size_t> order(sprites_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Image &ia = sprites_[a].image, &ib = sprites_[b].image;
        if (ia.height != ib.height) return ia.height > ib.height;
        if (ia.width != ib.width) return ia.width > ib.width;
        return sprites_[a].name < sprites_[b].name;
    });
    std::optional<Placement> best;
    for (int width : {256, 512, 1024, 2048, 4096}) {
        auto p = shelfPack(sprites_, order, width);
        if (!p || p->height > 8192) continue;
        long area = long(p->width) * p->height, bestArea = best ? long(best->width) * best->height : 0;
        if (!best || area < bestArea ||
            (area == bestArea && std::max(p->width, p->height) < std::max(best->width, best->height)))
            best = std::move(p);
    }
    if (!best) {
        std::fprintf(stderr, "artgen: %s: sprites do not fit any atlas size\n", name_.c_str());
        return false;
    }
    image_ = Image(best->width, std::max(4, best->height));
    frames_.clear();
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const Sprite& s = sprites_[i];
        int x = best->origins[i][0] + kPadding, y = best->origins[i][1] + kPadding;
        blitExtruded(image_, s.image, x, y);
        frames_.push_back({s.name, x, y, s.image.width, s.image.height, s.border});
    }
    return true;
}

bool Atlas::write(const std::string& dir) const {
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    for (const Frame& f : frames_) {
        nlohmann::ordered_json j = {{"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}};
        if (f.border) j["border"] = *f.border;
        frames[f.name] = std::move(j);
    }
    nlohmann::ordered_json map = {{"image", name_ + ".png"},
                                  {"width", image_.width},
                                  {"height", image_.height},
                                  {"frames", std::move(frames)}};
    if (!savePng(image_, dir + "/" + name_ + ".png")) return false;
    std::ofstream out(dir + "/" + name_ + ".json", std::ios::binary);
    out << map.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s/%s.json\n", dir.c_str(), name_.c_str());
        return false;
    }
    return true;
}

}  // namespace artgen
