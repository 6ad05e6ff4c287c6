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
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace engine {

using Json = nlohmann::json;

class Template;

// Resolves node references once the whole tree is built.
class TemplateContext {
public:
    explicit TemplateContext(Node* root) : root_(root) {}
    Node* root() const { return root_; }
    void SetRoot(Node* root) { root_ = root; }
    void Defer(std::function<void(Node* root)> fn) { deferred_.push_back(std::move(fn)); }
    void ResolveAll();
    // Errors are collected rather than thrown: one bad field does not lose the template.
    void Error(const std::string& message);
    const std::string& source() const { return source_; }
    void SetSource(std::string s) { source_ = std::move(s); }

private:
    Node* root_;
    std::vector<std::function<void(Node*)>> deferred_;
    std::string source_;
};

// A list of handlers to call, bound in a template or added in code.
class Signal {
public:
    struct Binding {
        Ref<Node> target;
        std::string handler;
        Json arg;
    };
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;
    bool empty() const { return listeners_.empty() && bindings_.empty(); }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

// How a field of type T reads from JSON.
template <class T, class Enable = void>
struct FieldCodec;

using FieldSetter = std::function<bool(Component&, const Json&, TemplateContext&)>;
using HandlerFn = std::function<void(Component&, const Json& arg)>;

struct ComponentType {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, FieldSetter> fields;
    std::unordered_map<std::string, HandlerFn> handlers;
    unsigned contactMessages = kAllContactMessages;  // ContactMessage bits it handles
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    template <class M>
    ComponentTypeBuilder& Field(const std::string& name, M T::*member) {
        type_.fields[name] = [member](Component& c, const Json& j, TemplateContext& ctx) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field with its own reader, for values that need more than a plain codec.
    ComponentTypeBuilder& Custom(const std::string& name,
                                 std::function<bool(T&, const Json&, TemplateContext&)> fn) {
        type_.fields[name] = [fn](Component& c, const Json& j, TemplateContext& ctx) {
            return fn(static_cast<T&>(c), j, ctx);
        };
        return *this;
    }
    ComponentTypeBuilder& Handler(const std::string& name, void (T::*method)()) {
        type_.handlers[name] = [method](Component& c, const Json&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    ComponentTypeBuilder& Handler(const std::string& name, void (T::*method)(int)) {
        type_.handlers[name] = [method](Component& c, const Json& arg) {
            (static_cast<T&>(c).*method)(arg.is_number() ? arg.get<int>() : 0);
        };
        return *this;
    }
    ComponentTypeBuilder& Handler(const std::string& name, void (T::*method)(const std::string&)) {
        type_.handlers[name] = [method](Component& c, const Json& arg) {
            (static_cast<T&>(c).*method)(arg.is_string() ? arg.get<std::string>() : std::string());
        };
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    ComponentTypeBuilder<T> Register(const std::string& name) {
        ComponentType& t = types_[name];
        t.name = name;
        t.cppType = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        t.contactMessages = ContactMessagesHandledBy<T>();
        byCpp_[std::type_index(typeid(T))] = &t;
        return ComponentTypeBuilder<T>(t);
    }
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(const std::type_info& type) const;
    std::unique_ptr<Component> Create(const std::string& name) const;
    // Calls a named handler on the first component of the node that has one.
    bool Invoke(Node* target, const std::string& handler, const Json& arg = {}) const;

private:
    std::unordered_map<std::string, ComponentType> types_;
    std::unordered_map<std::type_index, ComponentType*> byCpp_;
};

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

// Loads templates by asset path ("Prefabs/Dot" -> <asset root>/Vorbel/Prefabs/Dot.json)
// and keeps them parsed.
class TemplateLibrary {
public:
    static TemplateLibrary& Get();
    // Prefix put before every template path ("Vorbel/").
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
    std::string prefix_ = "Vorbel/";
    std::unordered_map<std::string, std::unique_ptr<Template>> cache_;
    std::vector<std::unique_ptr<Template>> retired_;
};

// Builds one node (and its subtree) from a JSON node description. References are
// deferred into ctx; the caller sets ctx's root and resolves them.
std::unique_ptr<Node> BuildNodeTree(const Json& desc, TemplateContext& ctx, int depth = 0);

// ----------------------------------------------------------------- codecs

bool ReadVec2(const Json& j, Vec2& out);
bool ReadVec3(const Json& j, Vec3& out);
bool ReadColor(const Json& j, Color& out);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& out, TemplateContext&) {
        if (!j.is_number()) return false;
        double v = j.get<double>();
        if (!std::isfinite(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
};
template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, TemplateContext&) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number())
            out = j.get<double>() != 0;
        else
            return false;
        return true;
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& out, TemplateContext&) {
        if (!j.is_number_integer()) return false;
        out = static_cast<T>(j.get<int>());
        return true;
    }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, TemplateContext&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};
template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& out, TemplateContext&) { return ReadVec2(j, out); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& out, TemplateContext&) { return ReadVec3(j, out); }
};
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& out, TemplateContext&) { return ReadColor(j, out); }
};
template <>
struct FieldCodec<Node*> {
    static bool Read(const Json& j, Node*& out, TemplateContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        std::string path = j.get<std::string>();
        Node** slot = &out;
        ctx.Defer([slot, path, &ctx](Node* root) {
            *slot = root->Find(path);
            if (!*slot) ctx.Error("no node at path " + path);
        });
        return true;
    }
};
template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const Json& j, C*& out, TemplateContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        std::string path = j.get<std::string>();
        C** slot = &out;
        ctx.Defer([slot, path, &ctx](Node* root) {
            Node* n = root->Find(path);
            *slot = n ? n->GetComponent<C>() : nullptr;
            if (!*slot) ctx.Error("no component at path " + path);
        });
        return true;
    }
};
template <>
struct FieldCodec<const Template*> {
    static bool Read(const Json& j, const Template*& out, TemplateContext& ctx);
};
template <>
struct FieldCodec<Signal> {
    static bool Read(const Json& j, Signal& out, TemplateContext& ctx);
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, TemplateContext& ctx) {
        if (!j.is_array()) return false;
        out.clear();
        out.reserve(j.size());
        for (const auto& item : j) {
            out.emplace_back();
            if (!FieldCodec<T>::Read(item, out.back(), ctx)) return false;
        }
        return true;
    }
};

}  // namespace engine
