// Finds the sprite references in node templates and in the frame maps they point into.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorbel_assets {

struct SpriteRef {
    std::string where;  // file and JSON path, for messages
    std::string atlas;  // empty when the object names a sprite but no atlas
    std::string sprite;
};

// Every object (at any depth: components, children, nested values) holding a non-empty string
// "sprite" is a reference, with the "atlas" string of the same object.
void collectSpriteRefs(const nlohmann::json& node, const std::string& where, std::vector<SpriteRef>& out);

// Frame names of one frame map; throws std::runtime_error on a file that is not a frame map.
struct FrameMap {
    std::string image;
    int width = 0, height = 0;
    struct Rect {
        int x, y, w, h;
        std::vector<int> border;  // empty, or left, bottom, right, top
    };
    std::map<std::string, Rect> frames;
};
FrameMap loadFrameMap(const std::string& path);

// Width and height from a PNG's header; throws std::runtime_error when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path);

std::string readFile(const std::string& path);

}  // namespace vorbel_assets
