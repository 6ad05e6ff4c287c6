/*
 * Supplies the default hit test, which needs an attached node.
 */
#include "engine/render/Graphic.h"

#include "engine/scene/Node.h"

namespace engine {

bool Graphic::HitTest(Vec2 local) const {
    return node()->rect().Contains(local);
}

}  // namespace engine
