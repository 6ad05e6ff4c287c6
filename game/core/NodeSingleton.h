#pragma once
// Base of every manager: one live instance per type, created on first use on a node
// kept across scene loads (named after the type, left out of listings of the scene
// tree), reached through Instance().
#include <string>
#include <typeinfo>

#include "engine/core/TypeName.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace vorbel {

template <class T>
class NodeSingleton : public engine::Component {
public:
    static T& Instance() {
        if (!slot_) {
            if (T* existing = FindLive()) {
                slot_ = existing;
            } else {
                // A node of its own in the kept scene; attaching runs the creation hook.
                auto& persistent = engine::Engine::Get().scenes().persistent();
                engine::Node* node = persistent.AddRoot(std::make_unique<engine::Node>(SingletonName()));
                node->AddComponent<T>();
            }
        }
        return *slot_;
    }
    static bool HasInstance() { return slot_ != nullptr; }

    // The creation hook; managers initialise in SingletonInit, their constructor or Init.
    void Awake() final {
        engine::Engine::Get().scenes().DontDestroyOnLoad(node());
        node()->SetHiddenInHierarchy(true);
        if (slot_ && slot_ != this) {
            engine::Node::Destroy(node());
            return;
        }
        slot_ = static_cast<T*>(this);
        SingletonInit();
    }
    virtual void SingletonInit() {}

    void OnDestroy() override {
        // Only a full engine reset (tests) destroys a manager; forget it then.
        if (slot_ == this) slot_ = nullptr;
    }

private:
    static std::string SingletonName() { return "Singleton:" + engine::ReadableTypeName(typeid(T)); }
    static T* FindLive() {
        auto& scenes = engine::Engine::Get().scenes();
        for (engine::Scene* s : {scenes.active(), &scenes.persistent()}) {
            if (!s) continue;
            for (auto& root : s->roots()) {
                std::vector<T*> found;
                root->template GetComponentsInChildren<T>(found, false);
                for (T* t : found)
                    if (t->isActiveAndEnabled()) return t;
            }
        }
        return nullptr;
    }

    static inline T* slot_ = nullptr;
};

}  // namespace vorbel
