#pragma once
// The coin flight: coins burst out of a point and fly, speeding up, to a target over
// the canvas (the diamond counter), reporting the first and the last arrival.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/NodeSingleton.h"

namespace engine {
class Template;
}

namespace vorbel {

class EffectMan : public NodeSingleton<EffectMan> {
public:
    struct Coin {
        int type = 0;
        float mMoveTime = 0;  // flight progress, 0 to 1
        engine::Ref<engine::Node> node;
        engine::Vec3 rotateSpeed{};
    };

    // onFinish(0) when the first coin arrives, onFinish(1) when the last has.
    void Play(int type, const engine::Template* coinTemplate, engine::Vec3 source, engine::Vec3 target,
              int count, std::function<void(int)> onFinish);

    int EFFECT_ZORDER = 2000;
    float generateTime = 0.3f;
    float explosionRadius = 40;  // percent of the flight distance
    float moveSpeed = 2500;      // canvas units per second
    float rotateSpeed = 3;
    std::vector<const engine::Template*> coinTemplates;
    std::map<int, std::vector<engine::Ref<engine::Node>>> objectPool;

private:
    friend class CoinFlight;
    engine::Node* TakeCoin(int type, engine::Node* canvas, engine::Vec3 at);
};

// One running flight; lives under the canvas, so a scene change drops it silently.
class CoinFlight : public engine::Component {
public:
    void Update(float dt) override;

    int type = 0;
    int count = 0;
    engine::Vec3 S{}, T{};
    float rate = 0, radius = 0, speed = 0;
    std::function<void(int)> onFinish;

private:
    struct Flying {
        EffectMan::Coin coin;
        engine::Vec3 offset;
    };
    std::vector<Flying> coins_;
    float g_ = 0;
    int spawned_ = 0;
    bool firstArrived_ = false;
    bool done_ = false;
};

}  // namespace vorbel
