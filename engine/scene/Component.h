#pragma once
// A behaviour attached to a node. Lifecycle, driven by the engine:
//   Awake  - once, when the node is first active in a loaded scene
//   OnEnable / OnDisable - each time the component becomes live or stops being live
//   Start  - once, before its first Update
//   Update, LateUpdate - every frame (scaled frame time)
//   FixedUpdate - every physics step (fixed step length)
//   OnDestroy - once, when the node or the component is destroyed (only if it woke)
// and the application's lifecycle, as the host reports it (Engine::ApplicationPause,
// ApplicationFocus, ApplicationQuit), to every live component.
#include <concepts>
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class Node;
class Collider2D;
struct Collision2D;
struct ComponentType;

// The per-frame calls a component type overrides.
enum FrameHook : unsigned {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = 7,
};

class Component : public Object {
public:
    ~Component() override = default;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in a loaded scene.
    bool isActiveAndEnabled() const { return live_; }
    const ComponentType* type() const { return type_; }
    // Registered type name, or "Component" for an unregistered type.
    const char* TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics messages, sent to the components of both nodes of a contact.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

private:
    friend class Node;
    friend class Engine;
    friend class ComponentRegistry;

    Node* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;
    // Which of FixedUpdate/Update/LateUpdate the type overrides (FrameHook bits): the engine
    // calls only those. All of them unless the concrete type was known when it was added.
    unsigned frameHooks_ = kAllFrameHooks;
    int hookSlots_[3] = {-1, -1, -1};  // index in each of the engine's hook lists, in FrameHook bit order
};

namespace frame_detail {
// True while T still has Component's own (empty) member, as for the contact handlers below.
template <class T>
concept DefaultFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Component::*)(float)>;
};
template <class T>
concept DefaultUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)(float)>;
};
template <class T>
concept DefaultLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)(float)>;
};
}  // namespace frame_detail

template <class T>
constexpr unsigned FrameHooksOverriddenBy() {
    using namespace frame_detail;
    return (DefaultFixedUpdate<T> ? 0u : kFixedUpdateHook) | (DefaultUpdate<T> ? 0u : kUpdateHook) |
           (DefaultLateUpdate<T> ? 0u : kLateUpdateHook);
}

// The physics messages a component type handles, so that contacts skip the components
// that would only run the empty defaults.
enum ContactMessage : unsigned {
    kCollisionEnterMessage = 1,
    kCollisionExitMessage = 2,
    kTriggerEnterMessage = 4,
    kTriggerStayMessage = 8,
    kTriggerExitMessage = 16,
    kAllContactMessages = 31,
};

namespace contact_detail {
// True while T still has Component's own (empty) handler: the name then means
// Component's member. An override, even a private one, gives another type or no access.
template <class T>
concept DefaultCollisionEnter = requires {
    { &T::OnCollisionEnter2D } -> std::same_as<void (Component::*)(const Collision2D&)>;
};
template <class T>
concept DefaultCollisionExit = requires {
    { &T::OnCollisionExit2D } -> std::same_as<void (Component::*)(const Collision2D&)>;
};
template <class T>
concept DefaultTriggerEnter = requires {
    { &T::OnTriggerEnter2D } -> std::same_as<void (Component::*)(Collider2D&)>;
};
template <class T>
concept DefaultTriggerStay = requires {
    { &T::OnTriggerStay2D } -> std::same_as<void (Component::*)(Collider2D&)>;
};
template <class T>
concept DefaultTriggerExit = requires {
    { &T::OnTriggerExit2D } -> std::same_as<void (Component::*)(Collider2D&)>;
};
}  // namespace contact_detail

template <class T>
constexpr unsigned ContactMessagesHandledBy() {
    using namespace contact_detail;
    return (DefaultCollisionEnter<T> ? 0u : kCollisionEnterMessage) |
           (DefaultCollisionExit<T> ? 0u : kCollisionExitMessage) |
           (DefaultTriggerEnter<T> ? 0u : kTriggerEnterMessage) |
           (DefaultTriggerStay<T> ? 0u : kTriggerStayMessage) |
           (DefaultTriggerExit<T> ? 0u : kTriggerExitMessage);
}

}  // namespace engine
