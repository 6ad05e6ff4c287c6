/*
 * Moves values over time. The functions in Tweens create a tween inside the engine's manager,
 * whose Update passes frame time to Advance; that works through delay, start, loops and easing and
 * hands the result to Apply. A sequence takes its tweens out of the manager and drives them from
 * its own Apply. A killed tween stays in memory until the sweep at the end of Update, so callbacks
 * may kill tweens while the list is being walked.
 */
#include "engine/time/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

namespace engine {

// ---------------------------------------------------------------- Tween

Tween::Tween(Node* owner, float duration) : owner_(owner), hasOwner_(owner != nullptr), duration_(duration) {}

float Tween::TotalDuration() const {
    // A delay of 0.5 and two loops of 1 s give 2.5. Endless tweens report a huge finite number, so
    // sums made with it still work.
    return loops_ < 0 ? 1e30f : delay_ + duration_ * static_cast<float>(loops_);
}

void Tween::Kill(bool complete) {
    if (killed_ || finished_) return;
    if (complete && !OwnerGone()) {
        // A tween that has not started yet must still read its start value before it can be
        // applied.
        if (!begun_) {
            begun_ = true;
            OnBegin();
        }
        // An even number of yoyo loops ends back at the start, so completing such a tween applies
        // 0 instead of 1.
        Apply(loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0 ? 0.0f : 1.0f);
        finished_ = true;
        if (onComplete_) onComplete_();
    }
    killed_ = true;
}

void Tween::Finish() {
    // Set before the callback runs, so a Kill from inside it returns at once and cannot run the
    // callback again.
    finished_ = true;
    if (onComplete_) {
        auto fn = onComplete_;  // the callback may kill or replace this tween
        fn();
    }
}

bool Tween::Advance(float dt) {
    if (killed_ || finished_) return true;
    if (OwnerGone()) {
        killed_ = true;
        return true;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return false;
        // Time beyond the delay goes into the motion: with a delay of 0.25 and steps of 0.2, the
        // second step passes on 0.15.
        dt = delayElapsed_ - delay_;
    }
    // The start is read only now, after the delay, so the tween continues from wherever the value
    // is at this moment.
    if (!begun_) {
        begun_ = true;
        OnBegin();
        if (killed_ || OwnerGone()) return true;
    }
    // Zero length is handled apart and plays once whatever the loop count. Below, it would divide
    // by zero, and an endless count would never leave the loop.
    if (duration_ <= 0) {
        Apply(1.0f);
        Finish();
        return true;
    }
    elapsed_ += dt;
    // The tolerance absorbs float rounding of frame sums (0.066 s is not 0.066 after adds).
    while (elapsed_ >= duration_ - 1e-6f) {
        bool reversed = loopType_ == LoopType::Yoyo && (loopsDone_ % 2 == 1);
        Apply(reversed ? 0.0f : 1.0f);
        ++loopsDone_;
        // A negative count never matches here. A count of 0 still plays once, because the check
        // follows the pass.
        if (loops_ >= 0 && loopsDone_ >= loops_) {
            Finish();
            return true;
        }
        // Keeps the remainder so loops do not drift: a 0.1 s tween given 0.25 s plays two passes
        // and is 0.05 s into the third.
        elapsed_ -= duration_;
        OnLoopRestart();
        if (killed_ || OwnerGone()) return true;
    }
    float t = elapsed_ / duration_;
    // Odd passes run backwards. Mirroring t before easing makes the way back retrace the same
    // curve.
    if (loopType_ == LoopType::Yoyo && (loopsDone_ % 2 == 1)) t = 1.0f - t;
    Apply(Evaluate(ease_, t));
    // Apply can run a caller's function, which may have killed this tween.
    return killed_;
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(Node* owner) : Tween(owner, 0) {
    // The eased value serves as the playhead in Apply, so any other curve would bend the timing of
    // all steps.
    SetEase(Ease::Linear);
}

void Sequence::Add(float at, Tween& tween) {
    std::unique_ptr<Tween> owned = Engine::Get().tweens().Take(tween);
    // A tween the manager does not hold, such as one already placed in a sequence, is ignored.
    if (!owned) return;
    float end = at + owned->TotalDuration();
    steps_.push_back({at, std::move(owned)});
    // A step that ends before the current end leaves the length unchanged.
    duration_ = std::max(duration_, end);
}

Sequence& Sequence::Append(Tween& tween) {
    // Noted before Add extends the length. Appending 0.2 s to a 0.1 s sequence sets this to 0.1
    // and the length to 0.3, so a following Join starts at 0.1.
    lastStart_ = duration_;
    Add(duration_, tween);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Add(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
    Add(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The last start stays where it was, so a Join after an interval still starts with the step
    // before the interval.
    duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // A callback is a delay of zero length whose completion function does the work. It has no
    // owner of its own; the sequence's owner decides whether it still runs.
    Tween& cb = Tweens::DelayedCall(nullptr, 0, std::move(fn));
    lastStart_ = duration_;
    Add(duration_, cb);
    return *this;
}

// Places the playhead and brings the steps up to it in the order they were added. One long frame
// can therefore start and finish several steps in a single call.
void Sequence::Apply(float eased) {
    float pos = eased * duration_;
    for (size_t i = 0; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        if (s.done || pos < s.at) continue;
        Tween& t = *s.tween;
        // A step whose own node is gone is skipped, while the rest of the sequence plays on.
        if (t.OwnerGone() || t.killed_) {
            s.done = true;
            continue;
        }
        float local = pos - s.at;
        if (!s.started) {
            s.started = true;
            // Clears the counters so the step can play again in a later loop. begun_ stays set, so
            // a replay starts from the value read the first time.
            t.elapsed_ = 0;
            t.delayElapsed_ = 0;
            t.loopsDone_ = 0;
            t.finished_ = false;
        }
        // Drive the step by the time passed since it was last driven.
        float driven = t.delayElapsed_ + t.elapsed_ + t.duration_ * static_cast<float>(t.loopsDone_);
        float dt = local - driven;
        // A step that has already counted more time than the playhead shows waits instead of
        // running backwards.
        if (dt < 0) dt = 0;
        if (t.Advance(dt) || t.finished_) s.done = true;
        // A step's callback may have killed the sequence or destroyed its owner, and then the
        // later steps must not run.
        if (killed_ || OwnerGone()) return;
        if (!s.done && eased >= 1.0f) {
            // The sequence is at its end: every step ends with it.
            t.Apply(1.0f);
            t.Finish();
            s.done = true;
        }
    }
}

// Only the flags are cleared here; Apply resets a step's counters when the playhead reaches it
// again.
void Sequence::OnLoopRestart() {
    for (auto& s : steps_) {
        s.started = false;
        s.done = false;
    }
}

// ---------------------------------------------------------------- manager

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // The count is fixed up front, so tweens added by callbacks get their first time on the next
    // update. Indexes are used because adding may move the vector's storage.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (!t) continue;
        if (t->Advance(t->unscaled_ ? unscaledDt : scaledDt)) {
            // The callback may have changed this slot, so it is cleared only if it still holds the
            // same tween.
            if (i < tweens_.size() && tweens_[i].get() == t) tweens_[i].reset();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); }),
                  tweens_.end());
}

void TweenManager::KillAll() {
    for (auto& t : tweens_)
        if (t) t->killed_ = true;
}

void TweenManager::KillOwnedBy(const Node* owner) {
    // Steps inside a sequence are not in this list, so they stop through the sequence and its
    // owner, not through their own.
    for (auto& t : tweens_)
        if (t && t->hasOwner_ && t->owner_.get() == owner) t->killed_ = true;
}

// A sequence counts as one, however many steps it holds. Tweens with a lost owner are left out
// even before they are swept.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (t && t->IsActive() && !t->OwnerGone()) ++n;
    return n;
}

std::unique_ptr<Tween> TweenManager::Take(Tween& tween) {
    for (auto& t : tweens_) {
        if (t.get() == &tween) {
            // The slot is emptied but not erased, so an Update in progress keeps its indexes.
            std::unique_ptr<Tween> out = std::move(t);
            return out;  // the empty slot is swept on the next update
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- ready-made tweens

namespace {

// Animates any node property that can be carried in a Vec3, through a getter and setter pair. The
// animated node is also the owner, so the tween ends with it.
class Vec3Tween : public Tween {
public:
    Vec3Tween(Node* node, Vec3 to, float duration, Vec3 (*get)(Node&), void (*set)(Node&, Vec3))
        : Tween(node, duration), node_(node), to_(to), get_(get), set_(set) {}

protected:
    void OnBegin() override {
        if (Node* n = node_.get()) from_ = get_(*n);
    }
    void Apply(float e) override {
        // An eased value above 1 passes the target: from 1 to 2, an e of 1.05 sets 2.05.
        if (Node* n = node_.get()) set_(*n, from_ + (to_ - from_) * e);
    }

private:
    Ref<Node> node_;
    Vec3 from_, to_;
    Vec3 (*get_)(Node&);
    void (*set_)(Node&, Vec3);
};

// Unlike the node tweens, its start is fixed at creation and not read when it begins.
class ValueTween : public Tween {
public:
    ValueTween(Node* owner, float from, float to, float duration, std::function<void(float)> set)
        : Tween(owner, duration), from_(from), to_(to), set_(std::move(set)) {}

protected:
    void Apply(float e) override {
        if (set_) set_(from_ + (to_ - from_) * e);
    }

private:
    float from_, to_;
    std::function<void(float)> set_;
};

// Has no value to apply; it only lets time pass until the completion function runs.
class DelayTween : public Tween {
public:
    DelayTween(Node* owner, float seconds) : Tween(owner, seconds) {}
};

}  // namespace

namespace Tweens {

Tween& Scale(Node* node, Vec3 to, float duration) {
    return Engine::Get().tweens().Add<Vec3Tween>(
        node, to, duration, [](Node& n) { return n.localScale(); },
        [](Node& n, Vec3 v) { n.SetLocalScale(v); });
}

Tween& ScaleY(Node* node, float to, float duration) {
    return Engine::Get().tweens().Add<Vec3Tween>(
        node, Vec3{0, to, 0}, duration,
        [](Node& n) {
            return Vec3{0, n.localScale().y, 0};
        },
        [](Node& n, Vec3 v) {
            // Reads x and z again on each call, so changes made to them meanwhile are kept.
            Vec3 s = n.localScale();
            n.SetLocalScale({s.x, v.y, s.z});
        });
}

Tween& LocalMove(Node* node, Vec3 to, float duration) {
    return Engine::Get().tweens().Add<Vec3Tween>(
        node, to, duration, [](Node& n) { return n.localPosition(); },
        [](Node& n, Vec3 v) { n.SetLocalPosition(v); });
}

Tween& AnchorPos(Node* node, Vec2 to, float duration) {
    return Engine::Get().tweens().Add<Vec3Tween>(
        node, Vec3{to}, duration, [](Node& n) { return Vec3{n.anchoredPosition()}; },
        [](Node& n, Vec3 v) { n.SetAnchoredPosition(v.xy()); });
}

Tween& Rotate(Node* node, float toDegrees, float duration) {
    return Engine::Get().tweens().Add<Vec3Tween>(
        node, Vec3{toDegrees, 0, 0}, duration,
        [](Node& n) {
            return Vec3{n.localRotation(), 0, 0};
        },
        [](Node& n, Vec3 v) { n.SetLocalRotation(v.x); });
}

Tween& Value(Node* owner, float from, float to, float duration, std::function<void(float)> set) {
    return Engine::Get().tweens().Add<ValueTween>(owner, from, to, duration, std::move(set));
}

Tween& DelayedCall(Node* owner, float seconds, std::function<void()> fn) {
    Tween& t = Engine::Get().tweens().Add<DelayTween>(owner, seconds);
    t.OnComplete(std::move(fn));
    return t;
}

Sequence& NewSequence(Node* owner) {
    return Engine::Get().tweens().Add<Sequence>(owner);
}

void KillOwnedBy(const Node* owner) {
    Engine::Get().tweens().KillOwnedBy(owner);
}
void KillAll() {
    Engine::Get().tweens().KillAll();
}

}  // namespace Tweens
}  // namespace engine
