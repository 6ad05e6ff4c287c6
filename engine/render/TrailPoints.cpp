// What a trail is without a screen: the points its node leaves as it moves, aged and
// dropped. Their drawing is in Trail.cpp (SDL back end).
#include "engine/render/Trail.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr size_t kMaxPoints = 256;
}

void Trail::LateUpdate(float dt) {
    for (Point& p : points_) p.age += dt;
    size_t expired = 0;
    while (expired < points_.size() && points_[expired].age >= time) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
    if (!emitting) return;
    const Affine& m = node()->LocalToWorld();
    Vec2 head{m.tx, m.ty};
    float k = m.Scale().y;
    if (points_.empty() || Vec2::Distance(points_.back().position, head) >= minVertexDistance * k) {
        if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
        points_.push_back({head, 0, k});
    }
}

}  // namespace engine
