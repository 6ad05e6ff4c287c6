#pragma once
// Effects shared by the play scene and the try-play component.
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace vorbel::effects {

// Collision sparks at a world point beside the ball, in the wall theme's colour, and
// the sound "knock"; the sparks go after 2 s.
void ContactSparks(engine::Node* ball, engine::Vec2 worldPos);

// The ball's death burst in the ball skin's tail colour; the ball node is destroyed.
void DeathBurst(engine::Node* ball);

}  // namespace vorbel::effects
