// What the page's browser tests ask of the running game to aim real touches: where the
// topmost active, visible node showing a text, with a name, or holding a component type
// is, on the 720x1280 layout. The touches themselves go through the browser.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "app/DriveTree.h"
#include "engine/scene/Node.h"

namespace {

bool Matches(engine::Node* node, const std::string& kind, const std::string& value) {
    using namespace vorbel::app;
    if (kind == "text") {
        const std::string* text = ShownText(node);
        return text && *text == value;
    }
    if (kind == "node") return node->name() == value;
    if (kind == "component") {
        const auto types = ComponentTypes(node);
        return std::find(types.begin(), types.end(), value) != types.end();
    }
    return false;
}

}  // namespace

// "X Y W H" of the node's rectangle (top left corner, y down), or "" when none matches.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorbel_probe(const char* kind, const char* value) {
    static std::string answer;
    answer.clear();
    engine::Node* found = nullptr;
    for (engine::Node* node : vorbel::app::ActiveNodes(true))
        if (Matches(node, kind ? kind : "", value ? value : "")) found = node;
    if (found) {
        const engine::Rect r = vorbel::app::ScreenRect(found);
        answer = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
                 std::to_string(r.height);
    }
    return answer.c_str();
}
