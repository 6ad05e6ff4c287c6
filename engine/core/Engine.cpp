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
    scenes_->Clear();
    FlushDestroyed();
    tweens_.KillAll();
    tweens_.Update(0, 0);
    input_.Clear();
    time_ = Time{};
    accumulator_ = 0;
    live_.clear();
    toStart_.clear();
    liveHoles_ = false;
}

template <class Message>
void Engine::SendToLive(Message message) {
    // Components made while the message goes round do not get it; one destroyed on the way
    // leaves a hole (null) that is skipped.
    const size_t n = live_.size();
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

void Engine::RegisterLive(Component* c) {
    c->updateSlot_ = static_cast<int>(live_.size());
    live_.push_back(c);
    if (!c->started_) toStart_.push_back(c);
}

void Engine::UnregisterLive(Component* c) {
    if (c->updateSlot_ >= 0 && static_cast<size_t>(c->updateSlot_) < live_.size() &&
        live_[c->updateSlot_] == c) {
        live_[c->updateSlot_] = nullptr;
        liveHoles_ = true;
    }
    c->updateSlot_ = -1;
    std::replace(toStart_.begin(), toStart_.end(), c, static_cast<Component*>(nullptr));
}

size_t Engine::LiveComponentCount() const {
    return static_cast<size_t>(
        std::count_if(live_.begin(), live_.end(), [](Component* c) { return c != nullptr; }));
}

void Engine::Compact() {
    if (!liveHoles_) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[r]->updateSlot_ = static_cast<int>(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveHoles_ = false;
}

void Engine::AddFixedStepSystem(FixedStepSystem* system) {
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
        nodes.swap(toDestroy_);
        for (auto& ref : nodes)
            if (Node* n = ref.get()) n->DestroyNow();
        std::vector<PendingComponentDelete> comps;
        comps.swap(componentDeletes_);
        for (auto& pc : comps) {
            Node* n = pc.node.get();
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
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::Step(float frameSeconds) {
    if (frameSeconds < 0) frameSeconds = 0;
    time_.unscaledDeltaTime = frameSeconds;
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.unscaledTime += frameSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    TaskQueue::Main().Drain();

    // Started components get their first FixedUpdate after Start, as on the first frame.
    RunStarts();

    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // The small epsilon keeps 60 Hz frames on 60 Hz steps despite float rounding.
    while (accumulator_ + 1e-7 >= step && steps < time_.maxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        size_t n = live_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = live_[i]; c && c->started_) c->FixedUpdate(time_.fixedDeltaTime);
        for (size_t i = 0; i < fixedSystems_.size(); ++i) fixedSystems_[i]->FixedStep(time_.fixedDeltaTime);
        time_.fixedTime += step;
    }
    if (steps == time_.maxStepsPerFrame && accumulator_ > step) accumulator_ = 0;

    input_.BeginFrame();

    RunStarts();
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_) c->Update(time_.deltaTime);
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
    n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_) c->LateUpdate(time_.deltaTime);

    scenes_->ProcessPending();
    FlushDestroyed();
    Compact();
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Engine::RunSeconds(float seconds, float frameSeconds) {
    int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
    RunFrames(frames, frameSeconds);
}

}  // namespace engine
