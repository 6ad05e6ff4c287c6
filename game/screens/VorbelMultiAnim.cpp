/*
 * Moves the indicator by elapsed time, mirrors it back at the ends of the bar and turns its
 * distance from the centre into a zone index.
 */
#include "game/screens/VorbelMultiAnim.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace vorbel {

void VorbelMultiAnim::Start() {
    // Half the bar holds two and a half zones: 150 / 2.5 = 60.
    cell = rightHintPosX / 2.5f;
}

void VorbelMultiAnim::Update(float dt) {
    if (!stopped) Step(dt);
}

void VorbelMultiAnim::Step(float dt) {
    if (!indicator) return;
    engine::Vec3 p = indicator->localPosition();
    const float move = dt * moveSpeed;
    p.x += moveDir.x * move;
    p.y += moveDir.y * move;
    p.z += moveDir.z * move;
    if (p.x > rightHintPosX) {
        // fabs sets the direction instead of flipping it, so two frames outside cannot turn it
        // outward again. The overshoot is folded back: 154 becomes 146.
        moveSpeed = -std::fabs(moveSpeed);
        p.x = 2 * rightHintPosX - p.x;
    } else if (p.x < leftHintPosX) {
        moveSpeed = std::fabs(moveSpeed);
        p.x = 2 * leftHintPosX - p.x;
    }
    indicator->SetLocalPosition(p);
}

int VorbelMultiAnim::GetPercentIndex() const {
    const float a = indicator ? std::fabs(indicator->localPosition().x) : 0;
    // With a cell of 60 the borders lie at 30 and 90 on either side.
    if (a < 0.5f * cell) return 0;
    if (a < 1.5f * cell) return 1;
    return 2;
}

}  // namespace vorbel
