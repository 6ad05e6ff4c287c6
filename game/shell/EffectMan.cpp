/*
 * Flies a burst of coins from one point to another. Play converts both points to canvas space,
 * derives the timing from their distance and hands everything to a CoinFlight on a new node under
 * the canvas. From then on CoinFlight::Update does the work each frame: it takes coins from
 * EffectMan::TakeCoin at a steady rate, moves those in the air, reports arrivals and finally
 * destroys its own node.
 */
#include "game/shell/EffectMan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Template.h"

namespace vorbel {

namespace {
engine::Node* FindCanvas() {
    auto& scenes = engine::Engine::Get().scenes();
    if (engine::Scene* active = scenes.active())
        if (engine::Node* canvas = active->FindNode("Canvas")) return canvas;
    return scenes.FindNode("Canvas");
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void EffectMan::Play(int type, const engine::Template* coinTemplate, engine::Vec3 source, engine::Vec3 target,
                     int count, std::function<void(int)> onFinish) {
    engine::Node* canvas = FindCanvas();
    if (!canvas) {
        engine::Log::Warning("EffectMan: no Canvas, no coins");
        return;
    }
    engine::Vec3 S = canvas->InverseTransformPoint(source);
    engine::Vec3 T = canvas->InverseTransformPoint(target);
    // Every call adds its template; coins of type k come from the k-th one ever given.
    coinTemplates.push_back(coinTemplate);

    engine::Node* runner = engine::Node::Create("CoinFlight", canvas);
    auto* flight = runner->AddComponent<CoinFlight>();
    // With the default settings a distance of 1000 gives a flyTime of 0.4, a speed of 2.5 and a
    // burst radius of 400; ten coins get a rate of 0.03 seconds each.
    float distance = (T - S).Length();
    float flyTime = distance / moveSpeed;
    flight->type = type;
    flight->count = count;
    flight->S = S;
    flight->T = T;
    // A count of zero or less skips the division; such a flight spawns nothing and reports
    // onFinish(1) on its first update.
    flight->rate = count > 0 ? generateTime / static_cast<float>(count) : 0;
    flight->radius = distance * explosionRadius / 100;
    // A flight of no length arrives on its first frame.
    flight->speed = flyTime > 0 ? 1 / flyTime : 1e6f;
    flight->onFinish = std::move(onFinish);
}

// Tries an idle node of this type first, then the type's template, then a bare node, so a missing
// template costs the picture but not the flight and its callbacks.
engine::Node* EffectMan::TakeCoin(int type, engine::Node* canvas, engine::Vec3 at) {
    auto& idle = objectPool[type];
    while (!idle.empty()) {
        engine::Node* n = idle.back().get();
        idle.pop_back();
        // Pooled nodes may have gone with an earlier scene; those are dropped and the next one is
        // tried.
        if (n && !n->destroying()) {
            n->SetParent(canvas, false);
            n->SetActive(true);
            return n;
        }
    }
    const engine::Template* t = type >= 0 && static_cast<size_t>(type) < coinTemplates.size()
                                    ? coinTemplates[static_cast<size_t>(type)]
                                    : nullptr;
    engine::Node* n = t ? t->Instantiate(canvas) : nullptr;
    if (!n) {
        engine::Log::Warning("EffectMan: no coin template for type " + std::to_string(type));
        n = engine::Node::Create("Coin", canvas);
    }
    n->SetLocalPosition(at);
    n->SetActive(true);
    return n;
}

void CoinFlight::Update(float dt) {
    EffectMan& man = EffectMan::Instance();
    engine::Node* canvas = node()->parent();
    // Destroy may leave the node in place for a while, so done_ keeps a finished flight from
    // ending twice.
    if (done_ || !canvas) return;

    if (spawned_ < count) {
        g_ += dt;
        // g_ falls while j rises, so a long frame makes up only part of its backlog: with g_ at
        // three rates two coins spawn, and the remaining one rate waits for the next frame.
        for (int j = 0; spawned_ < count && std::ceil(g_ / rate) > static_cast<float>(j); ++j) {
            engine::Node* coin = man.TakeCoin(type, canvas, S);
            coin->SetSiblingIndex(man.EFFECT_ZORDER);
            coin->SetLocalPosition(S);
            coin->SetLocalScale(1.0f);
            Flying f;
            f.coin.type = type;
            f.coin.node = coin;
            f.offset = engine::Random::Global().InsideUnitSphere() * radius;
            coins_.push_back(f);
            g_ -= rate;
            ++spawned_;
        }
    }

    // Runs backwards so that erasing an entry does not skip another.
    for (size_t i = coins_.size(); i-- > 0;) {
        Flying& f = coins_[i];
        float& t = f.coin.mMoveTime;
        // The burst is complete at t = 0.2, where 5 * t reaches 1; meanwhile the coin is already
        // drawn towards T, and at t = 1 it is exactly there whatever its offset.
        engine::Vec3 P = S + f.offset * Clamp01(5 * t);
        if (engine::Node* n = f.coin.node.get()) n->SetLocalPosition(P + (T - P) * Clamp01(t));
        // Progress starts at a tenth of full speed and grows with t, so a flight lasts about 2.6
        // times the flyTime computed in Play.
        t += (0.1f + 0.9f * Clamp01(t)) * speed * dt;
        if (t < 1) continue;
        if (!firstArrived_) {
            firstArrived_ = true;
            if (onFinish) onFinish(0);
        }
        if (engine::Node* n = f.coin.node.get()) engine::Node::Destroy(n);
        coins_.erase(coins_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Both conditions are needed: the list can be empty between two spawns while coins are still
    // to come.
    if (!coins_.empty() || spawned_ < count) return;
    if (onFinish)
        onFinish(1);
    else
        engine::Log::Info("onFinish onFinish onFinish == null");
    onFinish = nullptr;
    done_ = true;
    engine::Node::Destroy(node());
}

}  // namespace vorbel
