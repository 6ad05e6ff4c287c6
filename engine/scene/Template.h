#pragma once
// Node templates: JSON files that describe a node tree with its components.
//
//   {
//     "name": "Balloon", "tag": "Balloon", "active": true,
//     "pos": [0, 120], "rot": 0, "scale": [1, 1],
//     "size": [70, 90], "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//     "anchoredPos": [0, 0],                       (instead of "pos", relative to the anchors)
//     "components": [ {"type": "Image", "atlas": "BalloonUI", "sprite": "balloon_1_1"} ],
//     "children": [ ... ],
//     "template": "Prefabs/LevelItems/Spring"      (nest another template; keys here override)
//   }
//
// A component's keys other than "type" and "enabled" are fields, set through the
// component's registered field table. A field naming a node holds a path relative to
// the template's root ("Canvas/GameView", "." for the root itself); a field naming a
// template holds its asset path. Handlers are bound by name: a signal field is a list
// of {"target": "path", "handler": "OnRefreshClicked"} entries.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateContext.h"

namespace engine {

using Json = nlohmann::json;

class Template {
public:
    Template(std::string path, Json root) : path_(std::move(path)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const Json& json() const { return root_; }
    // Builds a detached node tree; null when the template cannot be built.
    std::unique_ptr<Node> Build() const;
    // Builds the tree under parent (null: a root of the active scene).
    Node* Instantiate(Node* parent = nullptr) const;
    void Replace(Json root) { root_ = std::move(root); }

private:
    std::string path_;
    Json root_;
};

// Loads templates by asset path ("Prefabs/Dot" -> <asset root>/<prefix>Prefabs/Dot.json)
// and keeps them parsed.
class TemplateLibrary {
public:
    static TemplateLibrary& Get();
    // Prefix put before every template path (the settings' asset prefix).
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    const std::string& prefix() const { return prefix_; }
    const Template* Load(const std::string& path);
    bool Exists(const std::string& path) const;
    // Adds a template from text (tests, generated content).
    const Template* AddFromText(const std::string& path, const std::string& text);
    // Forgets every template; those handed out stay valid (they are retired, not freed).
    void Clear() {
        for (auto& [path, t] : cache_) retired_.push_back(std::move(t));
        cache_.clear();
    }

private:
    std::string prefix_;
    std::unordered_map<std::string, std::unique_ptr<Template>> cache_;
    std::vector<std::unique_ptr<Template>> retired_;
};

// Builds one node (and its subtree) from a JSON node description. References are
// deferred into ctx; the caller sets ctx's root and resolves them.
std::unique_ptr<Node> BuildNodeTree(const Json& desc, TemplateContext& ctx, int depth = 0);

}  // namespace engine
