// Packs named sprites into one picture and writes it with its frame map (see README.md).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

// 9-patch border in pixels: left, bottom, right, top.
using Border = std::array<int, 4>;

struct Sprite {
    std::string name;
    Image image;
    std::optional<Border> border;
};

struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::optional<Border> border;
};

class Atlas {
public:
    static constexpr int kPadding = 2;

    explicit Atlas(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // False when the name is already taken: the sprite is dropped and pack() fails, so two
    // table rows naming one picture stop the build instead of hiding a skin.
    bool add(Sprite sprite);
    size_t size() const { return sprites_.size(); }

    // Shelf-packs every sprite (each with kPadding pixels of its own edge colour around it) into
    // the smallest of a few widths; the frames come back in the order the sprites were added.
    bool pack();
    const Image& image() const { return image_; }
    const std::vector<Frame>& frames() const { return frames_; }
    const std::vector<Sprite>& sprites() const { return sprites_; }

    // Writes <dir>/<name>.png and <dir>/<name>.json.
    bool write(const std::string& dir) const;

private:
    std::string name_;
    bool duplicate_ = false;
    std::vector<Sprite> sprites_;
    std::vector<Frame> frames_;
    Image image_;
};

}  // namespace artgen
