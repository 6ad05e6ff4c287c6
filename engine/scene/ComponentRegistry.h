/*
 * Describes component classes so that they can be built, filled and called by name. Register
 * creates or updates an entry and returns a builder, whose Field, Custom and Handler calls store
 * type-erased functions in that entry. A setter stored by Field casts the component back to its
 * class and hands the JSON to the codec for the member's type. Codecs return false for a value of
 * the wrong kind; those for nodes, components and signals defer the path lookup through the
 * TemplateContext and write the result later, so the field must keep its address until then.
 */
#pragma once
// The component types a node template can name: how each is created, how its fields
// read from JSON (the codecs below) and which handlers it offers by name.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Signal.h"
#include "engine/scene/TemplateContext.h"

namespace engine {

using Json = nlohmann::json;

class Template;

// How a field of type T reads from JSON.
template <class T, class Enable = void>
struct FieldCodec;

using FieldSetter = std::function<bool(Component&, const Json&, TemplateContext&)>;
using HandlerFn = std::function<void(Component&, const Json& arg)>;

struct ComponentType {
    std::string name;
    // std::type_index has no default constructor, so typeid(void) fills it until Register sets the
    // real class.
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, FieldSetter> fields;
    std::unordered_map<std::string, HandlerFn> handlers;
    unsigned contactMessages = kAllContactMessages;  // ContactMessage bits it handles
    unsigned frameHooks = kAllFrameHooks;            // FrameHook bits it overrides
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    template <class M>
    ComponentTypeBuilder& Field(const std::string& name, M T::*member) {
        // The cast is unchecked: the setter may only be given a component of class T, that is, one
        // whose type entry is this one.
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
    // A missing or non-numeric argument calls the method with 0; a fraction is dropped, so 2.7
    // arrives as 2.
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
        // Registering a name again reuses its entry: earlier fields and handlers remain unless set
        // anew, while the class, factory and hook masks are replaced.
        ComponentType& t = types_[name];
        t.name = name;
        t.cppType = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        t.contactMessages = ContactMessagesHandledBy<T>();
        t.frameHooks = FrameHooksOverriddenBy<T>();
        // The pointer stays good while types_ grows, because rehashing an unordered_map does not
        // relocate its elements. A class registered under two names keeps the later entry here.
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

// ----------------------------------------------------------------- codecs

bool ReadVec2(const Json& j, Vec2& out);
bool ReadVec3(const Json& j, Vec3& out);
bool ReadColor(const Json& j, Color& out);

// Numbers pass through double, so an integer field drops the fraction: 2.9 gives 2 and -2.9 gives
// -2.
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
// Takes the enumerator's integer value, not its name; 1.0 is refused because the JSON library
// parses it as floating point.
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
        // slot points at the member itself. Read returns true before the path is resolved, so a
        // path that leads nowhere shows up later as ctx.Error, with the member set to null.
        Node** slot = &out;
        ctx.Defer([slot, path, &ctx](Node* root) {
            *slot = root->Find(path);
            if (!*slot) ctx.Error("no node at path " + path);
        });
        return true;
    }
};
// The path names the node; the component is the one GetComponent finds on it. A missing node and a
// node without such a component both end in null and the same error.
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
        // Reserving is required, not just faster: codecs for Node*, component pointers and Signal
        // keep the address of each element for the deferred lookup, and a reallocation would leave
        // those addresses dangling. With 3 items, capacity is at least 3 before the first
        // emplace_back.
        out.reserve(j.size());
        for (const auto& item : j) {
            out.emplace_back();
            // On a bad item the vector keeps the items read so far plus the failed one.
            if (!FieldCodec<T>::Read(item, out.back(), ctx)) return false;
        }
        return true;
    }
};

}  // namespace engine
