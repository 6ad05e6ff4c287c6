/*
 * Runs the frame loop and keeps the lists of live components it calls. Nodes register components
 * here; each goes into the live list, into one list per frame hook it overrides, and into the
 * start queue until its Start has run. Removal during a frame only blanks list entries, and Step
 * closes the gaps at its end, so loops can go on by index while components come and go.
 * Destruction is likewise queued and carried out after the hooks.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/TaskQueue.h"

namespace engine {

Engine& Engine::Get() {
    static Engine* engine = new Engine();  // never destroyed: components may outlive static teardown
    return *engine;
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>()) {}

void Engine::Reset() {
    // Clearing the scenes and flushing destruction come before the lists are emptied, because
    // components going away may still unregister or queue more. Fixed-step systems stay
    // registered.
    scenes_->Clear();
    FlushDestroyed();
    tweens_.KillAll();
    tweens_.Update(0, 0);
    input_.Clear();
    time_ = Time{};
    accumulator_ = 0;
    live_.clear();
    for (auto& list : hooked_) list.clear();
    toStart_.clear();
    liveHoles_ = false;
}

template <class Message>
void Engine::SendToLive(Message message) {
    // Components made while the message goes round do not get it; one destroyed on the way
    // leaves a hole (null) that is skipped.
    const size_t n = live_.size();
    // The second bound matters when a message makes the list shorter, as Reset does.
    for (size_t i = 0; i < n && i < live_.size(); ++i)
        if (Component* c = live_[i]) message(*c);
}

void Engine::ApplicationPause(bool paused) {
    SendToLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::ApplicationFocus(bool focused) {
    SendToLive([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::ApplicationQuit() {
    SendToLive([](Component& c) { c.OnApplicationQuit(); });
}
namespace {

// Removes c from a list where it sits at slot, leaving a hole.
bool Unlist(std::vector<Component*>& list, int& slot, Component* c) {
    // Checks that the slot really holds c, so a component that was never listed, or is already
    // out, changes nothing.
    bool found = slot >= 0 && static_cast<size_t>(slot) < list.size() && list[slot] == c;
    if (found) list[slot] = nullptr;
    slot = -1;
    return found;
}

// Closes the holes of a list, keeping its order and the slots of its components.
template <class SlotOf>
void Close(std::vector<Component*>& list, SlotOf slotOf) {
    // The write index never passes the read index, so the list is closed up in place: A, null, B
    // becomes A, B, and B's slot goes from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        slotOf(list[r]) = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
}

}  // namespace

void Engine::RegisterLive(Component* c) {
    // The slot lets UnregisterLive find the entry without a search.
    c->updateSlot_ = static_cast<int>(live_.size());
    live_.push_back(c);
    for (int h = 0; h < kHookLists; ++h) {
        if (!(c->frameHooks_ & (1u << h))) continue;
        c->hookSlots_[h] = static_cast<int>(hooked_[h].size());
        hooked_[h].push_back(c);
    }
    // A component that was disabled and enabled again has already started and is not queued a
    // second time.
    if (!c->started_) toStart_.push_back(c);
}

void Engine::UnregisterLive(Component* c) {
    if (Unlist(live_, c->updateSlot_, c)) liveHoles_ = true;
    for (int h = 0; h < kHookLists; ++h)
        if (Unlist(hooked_[h], c->hookSlots_[h], c)) liveHoles_ = true;
    // Blanked rather than erased; RunStarts skips null entries.
    std::replace(toStart_.begin(), toStart_.end(), c, static_cast<Component*>(nullptr));
}

size_t Engine::LiveComponentCount() const {
    return static_cast<size_t>(
        std::count_if(live_.begin(), live_.end(), [](Component* c) { return c != nullptr; }));
}

void Engine::Compact() {
    if (!liveHoles_) return;
    Close(live_, [](Component* c) -> int& { return c->updateSlot_; });
    for (int h = 0; h < kHookLists; ++h)
        Close(hooked_[h], [h](Component* c) -> int& { return c->hookSlots_[h]; });
    liveHoles_ = false;
}

template <class Call>
void Engine::CallHook(int list, Call call) {
    // The count is taken first so that components added by a hook wait. Entries are read by index
    // because an addition may move the vector's storage.
    const size_t n = hooked_[list].size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = hooked_[list][i]; c && c->started_) call(*c);
}

void Engine::AddFixedStepSystem(FixedStepSystem* system) {
    // A system added twice would otherwise step twice. The pointer is not owned, so a system must
    // be removed before it is destroyed.
    if (std::find(fixedSystems_.begin(), fixedSystems_.end(), system) == fixedSystems_.end())
        fixedSystems_.push_back(system);
}

void Engine::RemoveFixedStepSystem(FixedStepSystem* system) {
    fixedSystems_.erase(std::remove(fixedSystems_.begin(), fixedSystems_.end(), system), fixedSystems_.end());
}

void Engine::QueueDestroy(Node* node) {
    toDestroy_.emplace_back(node);
}

void Engine::QueueComponentDelete(Node* node, Component* c) {
    componentDeletes_.push_back({Ref<Node>(node), c});
}

void Engine::FlushDestroyed() {
    // Destroying may queue more destruction (OnDestroy destroying other nodes).
    while (!toDestroy_.empty() || !componentDeletes_.empty()) {
        std::vector<Ref<Node>> nodes;
        // Swapped out so that destruction running in this loop can add to the member list without
        // disturbing the iteration; the outer loop picks up the additions.
        nodes.swap(toDestroy_);
        for (auto& ref : nodes)
            if (Node* n = ref.get()) n->DestroyNow();
        std::vector<PendingComponentDelete> comps;
        comps.swap(componentDeletes_);
        for (auto& pc : comps) {
            Node* n = pc.node.get();
            // The node may have gone in the meantime, and its components with it.
            if (!n) continue;
            auto& list = n->components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == pc.component; }),
                list.end());
        }
    }
}

void Engine::RunStarts() {
    // Components enabled during a Start wait for the next round of this loop.
    while (!toStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(toStart_);
        for (Component* c : batch) {
            // UnregisterLive blanks toStart_ but not this batch, so live_ must be checked here. A
            // component re-enabled during the batch may be queued twice; started_ keeps Start to
            // one call.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::Step(float frameSeconds) {
    // Time never runs backwards, even if the host measures a negative frame.
    if (frameSeconds < 0) frameSeconds = 0;
    time_.unscaledDeltaTime = frameSeconds;
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.unscaledTime += frameSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    TaskQueue::Main().Drain();

    // Started components get their first FixedUpdate after Start, as on the first frame.
    RunStarts();

    // Unused time carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01. At time scale 0 nothing is added, while Update still runs with a delta of 0.
    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // The small epsilon keeps 60 Hz frames on 60 Hz steps despite float rounding.
    while (accumulator_ + 1e-7 >= step && steps < time_.maxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        CallHook(kFixedUpdateList, [this](Component& c) { c.FixedUpdate(time_.fixedDeltaTime); });
        for (size_t i = 0; i < fixedSystems_.size(); ++i) fixedSystems_[i]->FixedStep(time_.fixedDeltaTime);
        time_.fixedTime += step;
    }
    // After a long stall the steps still owed are dropped, so that the following frames do not
    // have to catch up.
    if (steps == time_.maxStepsPerFrame && accumulator_ > step) accumulator_ = 0;

    input_.BeginFrame();

    // Components enabled during the fixed steps get their Start before their first Update.
    RunStarts();
    CallHook(kUpdateList, [this](Component& c) { c.Update(time_.deltaTime); });
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    CallHook(kLateUpdateList, [this](Component& c) { c.LateUpdate(time_.deltaTime); });

    scenes_->ProcessPending();
    FlushDestroyed();
    // Safe to move entries only now, as no hook loop of this frame is still using their indices.
    Compact();
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Engine::RunSeconds(float seconds, float frameSeconds) {
    // Rounds to the nearest frame, so 0.3 seconds at 1/60 gives 18 frames even if the division
    // lands just below 18.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
    RunFrames(frames, frameSeconds);
}

}  // namespace engine
