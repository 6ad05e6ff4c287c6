#pragma once
// Tweens, delayed calls and sequences. Each is owned by a node: when the node is
// destroyed (or its scene is left) the tween is dropped without running anything more.
// Tweens advance in scaled time unless SetUnscaled is asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/time/Ease.h"

namespace engine {

class Node;
class TweenManager;
class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // loops: how many times to play; -1 plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetUnscaled(bool unscaled = true) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Stops the tween where it is; with complete, jumps to the end and runs the callback.
    void Kill(bool complete = false);

    uint64_t id() const { return id_; }
    bool IsActive() const { return !killed_ && !finished_; }
    float duration() const { return duration_; }
    float TotalDuration() const;

protected:
    explicit Tween(Node* owner, float duration);
    virtual void OnBegin() {}
    virtual void Apply(float /*eased*/) {}
    virtual void OnLoopRestart() {}
    bool OwnerGone() const { return hasOwner_ && !owner_; }

private:
    friend class TweenManager;
    friend class Sequence;
    // Returns true when the tween is over and can be dropped.
    bool Advance(float dt);
    void Finish();

    Ref<Node> owner_;
    bool hasOwner_ = false;
    float duration_ = 0;
    float delay_ = 0;
    float delayElapsed_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool begun_ = false;
    bool finished_ = false;
    bool killed_ = false;
    uint64_t id_ = 0;
    std::function<void()> onComplete_;
};

class Sequence : public Tween {
public:
    explicit Sequence(Node* owner);
    // Each Append starts when everything before it has ended.
    Sequence& Append(Tween& tween);
    // Starts together with the last appended step.
    Sequence& Join(Tween& tween);
    Sequence& Insert(float at, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);

protected:
    void Apply(float eased) override;
    void OnLoopRestart() override;

private:
    struct Step {
        float at;
        std::unique_ptr<Tween> tween;
        bool started = false;
        bool done = false;
    };
    void Add(float at, Tween& tween);
    std::vector<Step> steps_;
    float lastStart_ = 0;
};

class TweenManager {
public:
    void Update(float scaledDt, float unscaledDt);
    void KillAll();
    void KillOwnedBy(const Node* owner);
    size_t ActiveCount() const;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *t;
        ref.id_ = ++nextId_;
        tweens_.push_back(std::move(t));
        return ref;
    }
    // Hands a tween over to a sequence.
    std::unique_ptr<Tween> Take(Tween& tween);

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 0;
};

// Ready-made tweens; all go to the engine's tween manager.
namespace Tweens {
Tween& Scale(Node* node, Vec3 to, float duration);
Tween& ScaleY(Node* node, float to, float duration);
Tween& LocalMove(Node* node, Vec3 to, float duration);
Tween& AnchorPos(Node* node, Vec2 to, float duration);
Tween& Rotate(Node* node, float toDegrees, float duration);
Tween& Value(Node* owner, float from, float to, float duration, std::function<void(float)> set);
// Calls fn after `seconds`, unless the owner is gone by then.
Tween& DelayedCall(Node* owner, float seconds, std::function<void()> fn);
Sequence& NewSequence(Node* owner);
void KillOwnedBy(const Node* owner);
void KillAll();
}  // namespace Tweens

}  // namespace engine
