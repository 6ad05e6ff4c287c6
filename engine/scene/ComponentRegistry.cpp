/*
 * Turns JSON values into vectors, colours and signal bindings, and looks up component types by
 * registered name or C++ class. Create builds a component by name and stamps it with its type
 * entry; Invoke later uses that entry to find a handler by name on a node's components. Readers
 * report a bad value by returning false, while signal targets are queued in the TemplateContext
 * and resolved once a root node is supplied.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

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

// z becomes 0 when the input has none, so [3, 4] gives (3, 4, 0) whatever out held before.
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
        // The digit check above must come first: std::stoi throws on text such as "zz" and accepts
        // a sign. "#FF8000" gives 255, 128, 0 and alpha 255.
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

bool FieldCodec<Signal>::Read(const Json& j, Signal& out, TemplateContext& ctx) {
    if (!j.is_array()) return false;
    for (const auto& item : j) {
        if (!item.is_object() || !item.contains("handler") || !item["handler"].is_string()) return false;
        std::string path = item.value("target", std::string("."));
        std::string handler = item["handler"].get<std::string>();
        Json arg = item.contains("arg") ? item["arg"] : Json();
        Signal* slot = &out;
        // slot and ctx are captured by address, so the Signal must stay in place and the context
        // alive until the deferred call runs. The default path "." makes Find return the root
        // itself.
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
    // Set here so that Node::AddComponent keeps the entry for this name; its own lookup goes by
    // class, which holds just the last name registered.
    c->type_ = t;
    return c;
}

bool ComponentRegistry::Invoke(Node* target, const std::string& handler, const Json& arg) const {
    if (!target) return false;
    for (auto& c : target->components()) {
        const ComponentType* t = c->type();
        // enabled() is the component's own switch, so a handler on an inactive node can still run.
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

}  // namespace engine
