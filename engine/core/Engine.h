#pragma once
// The frame loop. One Step is one frame:
//   1. main-thread tasks posted by background work run;
//   2. physics steps of kFixedStep catch up with scaled time: FixedUpdate of every live
//      component, then each fixed-step system (physics) with its contact messages;
//   3. this frame's touches are built;
//   4. Start for components that have not started, then Update, tweens, LateUpdate;
//   5. scene loads asked for during the frame happen, then deferred destruction.
// Headless runs call Step with a fixed frame length; the window host calls it with
// the measured one.
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace engine {

class FixedStepSystem {
public:
    virtual ~FixedStepSystem() = default;
    virtual void FixedStep(float dt) = 0;
};

class Engine {
public:
    static Engine& Get();

    // Destroys every scene (the kept nodes too), tweens, queued input and time: a fresh start.
    void Reset();

    void Step(float frameSeconds);
    void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    void RunSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    Time& time() { return time_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    SceneManager& scenes() { return *scenes_; }
    TweenManager& tweens() { return tweens_; }

    // The host's lifecycle notifications (the window minimised or restored, focus, quit),
    // passed on at once to every live component.
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();

    void AddFixedStepSystem(FixedStepSystem* system);
    void RemoveFixedStepSystem(FixedStepSystem* system);

    // Runs deferred destruction now (also done at the end of every frame).
    void FlushDestroyed();

    // Lifecycle bookkeeping used by nodes.
    void RegisterLive(Component* c);
    void UnregisterLive(Component* c);
    void QueueDestroy(Node* node);
    void QueueComponentDelete(Node* node, Component* c);
    size_t LiveComponentCount() const;

private:
    Engine();
    void RunStarts();
    template <class Message>
    void SendToLive(Message message);
    void Compact();
    // Calls hook on the started components of one hook list; those added meanwhile wait.
    template <class Call>
    void CallHook(int list, Call call);

    Time time_;
    Input input_;
    Camera camera_;
    TweenManager tweens_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<FixedStepSystem*> fixedSystems_;
    std::vector<Component*> live_;
    // The live components that override FixedUpdate, Update and LateUpdate (in that
    // order), each in the order of live_: the others would only run empty defaults.
    enum HookList { kFixedUpdateList, kUpdateList, kLateUpdateList, kHookLists };  // FrameHook bit order
    std::vector<Component*> hooked_[kHookLists];
    std::vector<Component*> toStart_;
    std::vector<Ref<Node>> toDestroy_;
    struct PendingComponentDelete {
        Ref<Node> node;
        Component* component;
    };
    std::vector<PendingComponentDelete> componentDeletes_;
    bool liveHoles_ = false;
    double accumulator_ = 0;
};

}  // namespace engine
