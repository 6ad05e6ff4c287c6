/*
 * Swings obstacles between limits or keeps them turning. Init records the start that the limits
 * are measured from, so it must run once the node is in place and before the first OnUpdate. Each
 * swing moves first and then sets the sign of its speed; setting it rather than flipping it keeps
 * an obstacle still beyond its limit from jittering there.
 */
#include "game/gameplay/Enemy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace vorbel {

using engine::Vec3;

void EnemyLeftAndRight::Init() {
    startX = node()->position().x;
}

void EnemyLeftAndRight::OnUpdate(float dt) {
    // Layout offsets are measured in world x, so turn them into world units once.
    Vec3 p = node()->localPosition();
    p.x += speed * dt;
    node()->SetLocalPosition(p);
    float scale = node()->parent() ? node()->parent()->lossyScale().x : 1.0f;
    float x = node()->position().x;
    // With an offset of 20 and a parent scale of 0.5, the turn comes 10 world units from the
    // start.
    if (x > startX + rightOffsetX * scale)
        speed = -std::fabs(speed);
    else if (x < startX - leftOffsetX * scale)
        speed = std::fabs(speed);
}

void EnemyMove::Init() {
    startPos = node()->localPosition().xy();
}

void EnemyMove::OnUpdate(float dt) {
    Vec3 p = node()->localPosition();
    p.x += speed.x * dt;
    p.y += speed.y * dt;
    node()->SetLocalPosition(p);
    // Taking absolute values makes the sign of maxOffset irrelevant.
    if (p.x > startPos.x + std::fabs(maxOffset.x))
        speed.x = -std::fabs(speed.x);
    else if (p.x < startPos.x - std::fabs(maxOffset.x))
        speed.x = std::fabs(speed.x);
    if (p.y > startPos.y + std::fabs(maxOffset.y))
        speed.y = -std::fabs(speed.y);
    else if (p.y < startPos.y - std::fabs(maxOffset.y))
        speed.y = std::fabs(speed.y);
}

void EnemyRotation::OnUpdate(float dt) {
    node()->SetLocalRotation(node()->localRotation() + rotationSpeed * dt);
}

void EnemyUpAndDown::Init() {
    startY = node()->position().y;
}

void EnemyUpAndDown::OnUpdate(float dt) {
    Vec3 p = node()->localPosition();
    p.y += speed * dt;
    node()->SetLocalPosition(p);
    float scale = node()->parent() ? node()->parent()->lossyScale().y : 1.0f;
    float y = node()->position().y;
    // The start is the lower limit, so a negative initial speed dips just below it and then turns
    // upwards.
    if (y > startY + maxY * scale)
        speed = -std::fabs(speed);
    else if (y < startY)
        speed = std::fabs(speed);
}

}  // namespace vorbel
