#pragma once
// Followers: PosFlow keeps a fixed local offset to a sibling-space target (the magnet
// follows the ball); CameraFlow keeps a world offset once StartFlow is called.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vorbel {

class PosFlow : public engine::Component {
public:
    engine::Ref<engine::Node> target;
    engine::Vec3 offset{};

    void Start() override;
    void Update(float dt) override;

private:
    bool started_ = false;
};

class CameraFlow : public engine::Component {
public:
    engine::Node* target = nullptr;
    engine::Vec3 offset{};
    bool flowed = false;

    void StartFlow();
    void StopFlow() { flowed = false; }
    void Update(float dt) override;
};

}  // namespace vorbel
