#include "engine/scene/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 48;  // nesting guard: templates may (by mistake) include themselves

bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool ReadVec2(const Json& j, Vec2& out) {
    if (j.is_array() && j.size() >= 2) return ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
    if (j.is_object() && j.contains("x") && j.contains("y"))
        return ReadFloat(j["x"], out.x) && ReadFloat(j["y"], out.y);
    return false;
}

bool ReadVec3(const Json& j, Vec3& out) {
    Vec2 xy;
    if (!ReadVec2(j, xy)) return false;
    out.x = xy.x;
    out.y = xy.y;
    out.z = 0;
    if (j.is_array() && j.size() >= 3) return ReadFloat(j[2], out.z);
    if (j.is_object() && j.contains("z")) return ReadFloat(j["z"], out.z);
    return true;
}

bool ReadColor(const Json& j, Color& out) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return false;
        for (char ch : s)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
        out = Color::Bytes(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(j[i], c[i])) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

void TemplateContext::ResolveAll() {
    // Deferred work may defer more (nested references); run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        auto fn = std::move(deferred_[i]);
        fn(root_);
    }
    deferred_.clear();
}

void TemplateContext::Error(const std::string& message) {
    Log::Warning("template " + (source_.empty() ? std::string("?") : source_) + ": " + message);
}

void Signal::Invoke() const {
    // Copies: a handler may close the dialog that owns this signal.
    auto listeners = listeners_;
    auto bindings = bindings_;
    for (auto& b : bindings) {
        if (Node* target = b.target.get()) ComponentRegistry::Get().Invoke(target, b.handler, b.arg);
    }
    for (auto& fn : listeners)
        if (fn) fn();
}

bool FieldCodec<const Template*>::Read(const Json& j, const Template*& out, TemplateContext&) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    out = TemplateLibrary::Get().Load(j.get<std::string>());
    return out != nullptr;
}

bool FieldCodec<Signal>::Read(const Json& j, Signal& out, TemplateContext& ctx) {
    if (!j.is_array()) return false;
    for (const auto& item : j) {
        if (!item.is_object() || !item.contains("handler") || !item["handler"].is_string()) return false;
        std::string path = item.value("target", std::string("."));
        std::string handler = item["handler"].get<std::string>();
        Json arg = item.contains("arg") ? item["arg"] : Json();
        Signal* slot = &out;
        ctx.Defer([slot, path, handler, arg, &ctx](Node* root) {
            Node* target = root->Find(path);
            if (!target) {
                ctx.Error("no handler target at path " + path);
                return;
            }
            slot->AddBinding({Ref<Node>(target), handler, arg});
        });
    }
    return true;
}

// ----------------------------------------------------------------- registry

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry r;
    return r;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = byCpp_.find(std::type_index(type));
    return it == byCpp_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    const ComponentType* t = Find(name);
    if (!t) return nullptr;
    auto c = t->create();
    c->type_ = t;
    return c;
}

bool ComponentRegistry::Invoke(Node* target, const std::string& handler, const Json& arg) const {
    if (!target) return false;
    for (auto& c : target->components()) {
        const ComponentType* t = c->type();
        if (!t || !c->enabled()) continue;
        auto it = t->handlers.find(handler);
        if (it != t->handlers.end()) {
            it->second(*c, arg);
            return true;
        }
    }
    Log::Warning("no handler " + handler + " on node " + target->name());
    return false;
}

// ----------------------------------------------------------------- building

namespace {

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

void ApplyNodeProperties(Node& node, const Json& desc, TemplateContext& ctx) {
    Vec2 v2;
    Vec3 v3;
    if (auto it = desc.find("name"); it != desc.end() && it->is_string())
        node.SetName(it->get<std::string>());
    if (auto it = desc.find("tag"); it != desc.end() && it->is_string()) node.SetTag(it->get<std::string>());
    if (auto it = desc.find("active"); it != desc.end() && it->is_boolean()) node.SetActive(it->get<bool>());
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
        TemplateContext nested(nullptr);
        nested.SetSource(t->path());
        node = BuildNodeTree(t->json(), nested, depth + 1);
        if (!node) return nullptr;
        nested.SetRoot(node.get());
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
                if (!componentDesc.is_object() || !componentDesc.contains("type") || !componentDesc["type"].is_string()) {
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
                if (!child) continue;
                Node* raw = node->AddChild(std::move(child));
                ApplyAnchoredPosition(*raw, childDesc);
            }
        }
    }
    return node;
}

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

bool TemplateLibrary::Exists(const std::string& path) const {
    return cache_.count(path) || Paths::FindAsset(prefix_ + path + ".json").has_value();
}

const Template* TemplateLibrary::AddFromText(const std::string& path, const std::string& text) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("template " + path + " is not a JSON object");
        return nullptr;
    }
    // A template already handed out keeps its address: holders see the new text.
    if (auto it = cache_.find(path); it != cache_.end()) {
        it->second->Replace(std::move(j));
        return it->second.get();
    }
    auto t = std::make_unique<Template>(path, std::move(j));
    const Template* raw = t.get();
    cache_[path] = std::move(t);
    return raw;
}

}  // namespace engine
