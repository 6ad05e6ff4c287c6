/*
 * Lists the live nodes of the scene tree and describes single nodes by path, screen box, shown
 * text and component types. ActiveNodes walks the active scene and then the persistent one; the
 * other functions each take one node and only read it. NodeJson combines them into a one-line
 * record.
 */
#include "app/DriveTree.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/ScreenPoint.h"

namespace vorbel::app {
namespace {

// Looks at this node's own groups only. Collect stops at a faded node, which is how the fade
// reaches everything below it.
bool FadedOut(const engine::Node* node) {
    for (const auto& c : node->components())
        if (auto* group = dynamic_cast<const engine::CanvasGroup*>(c.get());
            group && group->isActiveAndEnabled() && group->alpha <= 0)
            return true;
    return false;
}

// Parents come before their children and siblings keep their order. The layout check uses
// positions in this list as drawing order, so changing the walk changes its findings. A rejected
// node takes its whole subtree with it.
void Collect(engine::Node* node, bool visibleOnly, std::vector<engine::Node*>& out) {
    if (!node->activeSelf() || node->destroying() || node->hiddenInHierarchy() ||
        (visibleOnly && FadedOut(node)))
        return;
    out.push_back(node);
    for (const auto& child : node->children()) Collect(child.get(), visibleOnly, out);
}

}  // namespace

std::vector<engine::Node*> ActiveNodes(bool visibleOnly) {
    std::vector<engine::Node*> out;
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    if (engine::Scene* active = scenes.active())
        for (const auto& root : active->roots()) Collect(root.get(), visibleOnly, out);
    for (const auto& root : scenes.persistent().roots()) Collect(root.get(), visibleOnly, out);
    return out;
}

// Runs from the root down, as in "root/child/leaf". Siblings that share a name get the same path.
std::string NodePath(const engine::Node* node) {
    std::string path = node->name();
    for (const engine::Node* n = node->parent(); n; n = n->parent()) path = n->name() + "/" + path;
    return path;
}

engine::Rect ScreenRect(const engine::Node* node) {
    return ScreenBox(node, node->rect());
}

// Transforms all four corners and takes their bounds, because a rotated or flipped node can have
// any corner as its extreme: a 100x100 square turned by 45 degrees gives a box about 141 wide.
engine::Rect ScreenBox(const engine::Node* node, const engine::Rect& r) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 corner : {engine::Vec2{r.xMin(), r.yMin()}, engine::Vec2{r.xMax(), r.yMin()},
                                engine::Vec2{r.xMin(), r.yMax()}, engine::Vec2{r.xMax(), r.yMax()}}) {
        engine::Vec2 s = engine::WorldToScreenPoint(node->TransformPoint({corner.x, corner.y, 0}).xy());
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Tests only the text's own alpha; a fade from a group above it is left to ActiveNodes(true). Null
// means nothing is shown, and the result is a pointer, not a copy.
const std::string* ShownText(const engine::Node* node) {
    auto* text = node->GetComponent<engine::Text>();
    if (!text || !text->isActiveAndEnabled() || text->text().empty() || text->color.a <= 0) return nullptr;
    return &text->text();
}

std::vector<std::string> ComponentTypes(const engine::Node* node) {
    std::vector<std::string> types;
    for (const auto& c : node->components())
        if (c->isActiveAndEnabled() && c->type()) types.push_back(c->type()->name);
    return types;
}

std::string NodeJson(const engine::Node* node) {
    const engine::Rect r = ScreenRect(node);
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["path"] = NodePath(node);
    j["components"] = ComponentTypes(node);
    if (const std::string* text = ShownText(node)) j["text"] = *text;
    if (auto* image = node->GetComponent<engine::Image>(); image && !image->spriteName().empty())
        j["sprite"] = image->spriteName();
    j["rect"] = {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)};
    // The -1 keeps the record on one line, and the replace handler substitutes invalid UTF-8 in a
    // name or text where dump would otherwise throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vorbel::app
