/*
 * Turns JSON descriptions into node trees and keeps parsed templates cached by path. BuildNodeTree
 * recurses: it starts from a nested template or a blank node, lays the description's own
 * properties and components over it, then builds and attaches the children. References are
 * resolved in a separate pass once a template's tree is complete, because a field may refer to a
 * node that is built later. Instantiate attaches the finished tree to a parent or scene and only
 * then applies the root's anchored position.
 */
#include "engine/scene/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// Compared with a depth that starts at 0 and grows by one for each child level as well as each
// template inclusion, so depths 0 to 48 pass and 49 is refused.
constexpr int kMaxDepth = 48;  // nesting guard: templates may (by mistake) include themselves

}  // namespace

// JSON null is a valid "no template", whereas a path that cannot be loaded counts as a bad value
// and leaves out null. A value of another kind leaves out untouched.
bool FieldCodec<const Template*>::Read(const Json& j, const Template*& out, TemplateContext&) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    out = TemplateLibrary::Get().Load(j.get<std::string>());
    return out != nullptr;
}

// ----------------------------------------------------------------- building

namespace {

// Json objects iterate in key order, so fields are applied alphabetically and not in the order of
// the text; a field must not rely on one written above it. An unknown key or bad value is reported
// and the remaining fields still apply.
void ApplyComponentFields(Component& c, const Json& desc, TemplateContext& ctx) {
    const ComponentType* t = c.type();
    if (!t) return;
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key == "enabled") {
            if (it->is_boolean()) c.SetEnabled(it->get<bool>());
            continue;
        }
        auto f = t->fields.find(key);
        if (f == t->fields.end()) {
            ctx.Error(t->name + " has no field " + key);
            continue;
        }
        if (!f->second(c, *it, ctx)) ctx.Error("bad value for " + t->name + "." + key);
    }
}

// A key that is absent or of the wrong kind leaves the node's current value alone. This is what
// lets a description override just a part of a nested template.
void ApplyNodeProperties(Node& node, const Json& desc, TemplateContext& ctx) {
    Vec2 v2;
    Vec3 v3;
    if (auto it = desc.find("name"); it != desc.end() && it->is_string())
        node.SetName(it->get<std::string>());
    if (auto it = desc.find("tag"); it != desc.end() && it->is_string()) node.SetTag(it->get<std::string>());
    if (auto it = desc.find("active"); it != desc.end() && it->is_boolean()) node.SetActive(it->get<bool>());
    // Each anchor is set together with the current value of the other, so a description with only
    // one of the two keys keeps the other.
    if (auto it = desc.find("anchorMin"); it != desc.end() && ReadVec2(*it, v2))
        node.SetAnchors(v2, node.anchorMax());
    if (auto it = desc.find("anchorMax"); it != desc.end() && ReadVec2(*it, v2))
        node.SetAnchors(node.anchorMin(), v2);
    if (auto it = desc.find("pivot"); it != desc.end() && ReadVec2(*it, v2)) node.SetPivot(v2);
    if (auto it = desc.find("size"); it != desc.end() && ReadVec2(*it, v2)) node.SetSizeDelta(v2);
    if (auto it = desc.find("pos"); it != desc.end()) {
        if (ReadVec3(*it, v3))
            node.SetLocalPosition(v3);
        else
            ctx.Error("bad pos on " + node.name());
    }
    if (auto it = desc.find("rot"); it != desc.end() && it->is_number())
        node.SetLocalRotation(it->get<float>());
    // A number scales all three axes, so 2 gives (2, 2, 2). A value with fewer than three elements
    // gets z = 1, so that a flat scale such as [2, 3] does not flatten depth.
    if (auto it = desc.find("scale"); it != desc.end()) {
        if (it->is_number())
            node.SetLocalScale(it->get<float>());
        else if (ReadVec3(*it, v3))
            node.SetLocalScale({v3.x, v3.y, it->size() >= 3 ? v3.z : 1.0f});
    }
}

// Anchored positions need the parent, so they are applied once the node is attached.
void ApplyAnchoredPosition(Node& node, const Json& desc) {
    Vec2 v2;
    if (auto it = desc.find("anchoredPos"); it != desc.end() && ReadVec2(*it, v2))
        node.SetAnchoredPosition(v2);
}

}  // namespace

// Returns a detached tree owned by the caller, or null after reporting the reason to the context.
// References in this description and its plain children stay queued in ctxRef, so the outermost
// caller must set the root and resolve them.
std::unique_ptr<Node> BuildNodeTree(const Json& desc, TemplateContext& ctxRef, int depth) {
    TemplateContext* ctx = &ctxRef;
    if (!desc.is_object()) {
        ctx->Error("a node must be a JSON object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        ctx->Error("templates nested too deep");
        return nullptr;
    }

    std::unique_ptr<Node> node;
    // A nested template builds its own tree and resolves its own references against its
    // own root; then this desc's keys override it.
    if (auto it = desc.find("template"); it != desc.end() && it->is_string()) {
        const Template* t = TemplateLibrary::Get().Load(it->get<std::string>());
        if (!t) {
            ctx->Error("missing template " + it->get<std::string>());
            return nullptr;
        }
        // A separate context keeps the nested template's errors and references tied to its own
        // source and root.
        TemplateContext nested(nullptr);
        nested.SetSource(t->path());
        node = BuildNodeTree(t->json(), nested, depth + 1);
        // Without its base the node cannot be built, so the failure passes up; the keys of this
        // description are not applied to a blank node instead.
        if (!node) return nullptr;
        nested.SetRoot(node.get());
        // Must come before the overrides below: at this point the tree holds only the nested
        // template's nodes under their original names, so a new name or extra children cannot
        // change what its references find.
        nested.ResolveAll();
    } else {
        node = std::make_unique<Node>("Node");
    }

    ApplyNodeProperties(*node, desc, *ctx);

    if (auto it = desc.find("components"); it != desc.end()) {
        if (!it->is_array()) {
            ctx->Error("components must be a list");
        } else {
            for (const auto& componentDesc : *it) {
                if (!componentDesc.is_object() || !componentDesc.contains("type") ||
                    !componentDesc["type"].is_string()) {
                    ctx->Error("a component needs a type");
                    continue;
                }
                std::string typeName = componentDesc["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::Get().Find(typeName);
                if (!type) {
                    ctx->Error("unknown component type " + typeName);
                    continue;
                }
                // Override an existing component of that type (from a nested template), else add.
                Component* target = nullptr;
                // Takes the first component of the type, including one added by an earlier entry
                // of this same list. Fields the entry does not mention keep the values they had.
                for (auto& existing : node->components())
                    if (existing->type() == type) {
                        target = existing.get();
                        break;
                    }
                if (!target) target = node->AddComponent(ComponentRegistry::Get().Create(typeName));
                ApplyComponentFields(*target, componentDesc, *ctx);
            }
        }
    }

    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) {
            ctx->Error("children must be a list");
        } else {
            for (const auto& childDesc : *it) {
                auto child = BuildNodeTree(childDesc, *ctx, depth + 1);
                // A child that fails is left out, and its siblings and this node are still built.
                if (!child) continue;
                Node* raw = node->AddChild(std::move(child));
                ApplyAnchoredPosition(*raw, childDesc);
            }
        }
    }
    return node;
}

// Each call builds a fresh tree from the stored JSON. The root is handed to the context only after
// building, since no node exists before that.
std::unique_ptr<Node> Template::Build() const {
    TemplateContext ctx(nullptr);
    ctx.SetSource(path_);
    auto node = BuildNodeTree(root_, ctx, 0);
    if (!node) {
        Log::Error("cannot build template " + path_);
        return nullptr;
    }
    ctx.SetRoot(node.get());
    ctx.ResolveAll();
    return node;
}

// The returned pointer is borrowed: the parent or scene owns the node. With no parent it becomes a
// root of the active scene, or of the persistent one while none is active.
Node* Template::Instantiate(Node* parent) const {
    auto node = Build();
    if (!node) return nullptr;
    Node* raw;
    if (parent) {
        raw = parent->AddChild(std::move(node));
    } else {
        Scene* s = Engine::Get().scenes().active();
        raw = (s ? s : &Engine::Get().scenes().persistent())->AddRoot(std::move(node));
    }
    ApplyAnchoredPosition(*raw, root_);
    return raw;
}

// ----------------------------------------------------------------- library

TemplateLibrary& TemplateLibrary::Get() {
    static TemplateLibrary lib;
    return lib;
}

// The path has neither prefix nor extension. A cached template is returned without looking at the
// file again; failures are not cached, so the next call tries the file once more.
const Template* TemplateLibrary::Load(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    auto file = Paths::FindAsset(prefix_ + path + ".json");
    if (!file) {
        Log::Error("no template " + path);
        return nullptr;
    }
    auto text = Paths::ReadFile(*file);
    if (!text) {
        Log::Error("cannot read template " + path);
        return nullptr;
    }
    return AddFromText(path, *text);
}

// Tests only that the template is cached or its file is found, so Load can still return null for
// text that does not parse.
bool TemplateLibrary::Exists(const std::string& path) const {
    return cache_.count(path) || Paths::FindAsset(prefix_ + path + ".json").has_value();
}

const Template* TemplateLibrary::AddFromText(const std::string& path, const std::string& text) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    // With exceptions off, bad text yields a discarded value. Checking it before the cache is
    // touched means a failed reload leaves the earlier template in place.
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("template " + path + " is not a JSON object");
        return nullptr;
    }
    // A template already handed out keeps its address: holders see the new text.
    if (auto it = cache_.find(path); it != cache_.end()) {
        it->second->Replace(std::move(j));
        return it->second.get();
    }
    // The map holds the template by unique_ptr, so its address stays the same when the cache grows
    // and callers can keep the raw pointer.
    auto t = std::make_unique<Template>(path, std::move(j));
    const Template* raw = t.get();
    cache_[path] = std::move(t);
    return raw;
}

}  // namespace engine
