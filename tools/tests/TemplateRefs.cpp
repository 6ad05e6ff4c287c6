/*
 * Turns files and JSON trees into the plain data that asset checks compare: sprite references,
 * frame rectangles and image sizes. The frame map and PNG loaders read through readFile and throw
 * std::runtime_error on unusable input, whereas the reference walk takes JSON that is already
 * parsed and appends to the caller's list. No state is kept between calls.
 */
#include "TemplateRefs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorbel_assets {

void collectSpriteRefs(const nlohmann::json& node, const std::string& where, std::vector<SpriteRef>& out) {
    if (node.is_object()) {
        auto sprite = node.find("sprite");
        if (sprite != node.end() && sprite->is_string() && !sprite->get<std::string>().empty()) {
            auto atlas = node.find("atlas");
            out.push_back({where, atlas != node.end() && atlas->is_string() ? atlas->get<std::string>() : "",
                           sprite->get<std::string>()});
        }
        // Goes on even when this object was itself a reference, since a nested value may hold
        // another. The path grows with each step, as in "t/components[0]/normal".
        for (auto it = node.begin(); it != node.end(); ++it)
            collectSpriteRefs(it.value(), where + "/" + it.key(), out);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            collectSpriteRefs(node[i], where + "[" + std::to_string(i) + "]", out);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

FrameMap loadFrameMap(const std::string& path) {
    nlohmann::json j = nlohmann::json::parse(readFile(path), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("frames") || !j["frames"].is_object())
        throw std::runtime_error(path + " is not a frame map");
    FrameMap map;
    map.image = j.value("image", "");
    map.width = j.value("width", 0);
    map.height = j.value("height", 0);
    for (auto it = j["frames"].begin(); it != j["frames"].end(); ++it) {
        const nlohmann::json& f = it.value();
        // The defaults are values no valid frame has, so an absent field shows up in later checks
        // instead of passing as a position of 0.
        FrameMap::Rect r{f.value("x", -1), f.value("y", -1), f.value("w", 0), f.value("h", 0), {}};
        if (f.contains("border")) r.border = f["border"].get<std::vector<int>>();
        map.frames[it.key()] = r;
    }
    return map;
}

std::pair<int, int> pngSize(const std::string& path) {
    std::string bytes = readFile(path);
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover the signature (8), the chunk length (4), "IHDR" (4) and the width and height
    // (4 each).
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error(path + " is not a PNG");
    // PNG stores numbers with the highest byte first: 00 00 02 D0 gives 720.
    auto be32 = [&](size_t at) {
        return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
                   (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

}  // namespace vorbel_assets
