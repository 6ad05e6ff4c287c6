#pragma once
// Moving obstacles, advanced by the level behaviour each physics step of play.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vorbel {

class Enemy : public engine::Component {
public:
    virtual void Init() {}
    virtual void OnUpdate(float /*dt*/) {}
};

// Swings left and right around its start, in world x.
class EnemyLeftAndRight : public Enemy {
public:
    float speed = 0;
    float leftOffsetX = 20;
    float rightOffsetX = 20;
    float startX = 0;
    void Init() override;
    void OnUpdate(float dt) override;
};

// Swings to either side of its start position on each local axis independently.
class EnemyMove : public Enemy {
public:
    engine::Vec2 speed{};
    engine::Vec2 maxOffset{};
    engine::Vec2 startPos{};
    void Init() override;
    void OnUpdate(float dt) override;
};

class EnemyRotation : public Enemy {
public:
    float rotationSpeed = 0;  // degrees per second
    void OnUpdate(float dt) override;
};

// Travels between its start height and maxY above it, in world y.
class EnemyUpAndDown : public Enemy {
public:
    float speed = 0;
    float maxY = 0;
    float startY = 0;
    void Init() override;
    void OnUpdate(float dt) override;
};

}  // namespace vorbel
