/*
 * Turns a pull on the ball into a shot, previews it and decides when the flight is over. The pull
 * is first cut to the line's length, and the gap it leaves between mark and ball then gives the
 * velocity, which in turn shapes the dotted preview. The functions keep no state of their own, so
 * callers hold the line node, the bounds and the last recorded dot between calls.
 */
#include "game/gameplay/Aiming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"

namespace vorbel::aiming {

using engine::Vec2;
using engine::Vec3;

Vec2 DragEnd(Vec2 mark, Vec2 delta, float lineLen) {
    if (delta.Length() > lineLen) return mark + delta.Normalized() * lineLen;
    return mark + delta;
}

Vec3 GetVelocity(Vec3 mark, Vec3 ball, float lineLen, float lineMulti) {
    // The shot goes from ball to mark, opposite to the pull. With lineLen 100 and lineMulti 20, a
    // gap of {0, 50} gives {0, 10}. Nothing caps the speed here; that relies on DragEnd.
    Vec3 d = mark - ball;
    if (lineLen <= 0) return {};
    return d.Normalized() * (lineMulti * (d.Length() / lineLen));
}

float GetAngle(Vec2 start, Vec2 end) {
    Vec2 from = end - start;
    Vec2 to{0, -1};
    if (from.Length() < 1e-5f) return 0;
    float cross = from.x * to.y - from.y * to.x;
    float dot = Vec2::Dot(from, to);
    return std::atan2(cross, dot) * engine::kRad2Deg;
}

std::array<Vec3, kAimDotCount> AimDotPositions(Vec3 v, Vec3 markWorld, Vec3 ballWorld, float g) {
    // The horizontal gap divided by v.x is the time to reach the mark: gap 1, v.x 5 and g -10
    // lower vy by 2. Near-vertical shots skip this, as the division would blow up.
    float vy = v.y;
    // Correct for the fall between the dragged ball and the mark.
    if (std::fabs(v.x) > 0.01f) vy = v.y + g * (markWorld.x - ballWorld.x) / v.x;
    std::array<Vec3, kAimDotCount> out;
    for (int k = 0; k < kAimDotCount; ++k) {
        float t = static_cast<float>(2 * k) / 60.0f;
        out[static_cast<size_t>(k)] = {markWorld.x + t * v.x, markWorld.y + t * vy + 0.55f * g * t * t,
                                       markWorld.z};
    }
    return out;
}

engine::Node* PlaceLine(engine::Node* line, const engine::Template* linePrefab, engine::Node* parent,
                        Vec2 start, Vec2 end) {
    if (!line) {
        line = linePrefab ? linePrefab->Instantiate(parent) : engine::Node::Create("Line", parent);
        if (!line) return nullptr;
        line->SetLocalScale(1.0f);
    }
    Vec2 mid = (start + end) / 2;
    line->SetLocalPosition({mid.x, mid.y, 0});
    // GetAngle measures from the line to straight down, while the node turns from down to the
    // line, hence the minus. A line pointing right measures -90 and is turned by 90.
    line->SetLocalRotation(-GetAngle(start, end));
    line->SetSize({kLineWidth, std::max(1.0f, Vec2::Distance(start, end))});
    line->SetAsFirstSibling();
    return line;
}

engine::Rect GrowBounds(engine::Rect r) {
    return {r.x - kBoundsMargin, r.y - kBoundsMargin, r.width + 2 * kBoundsMargin,
            r.height + 2 * kBoundsMargin};
}

bool ShouldRecord(Vec3 pos, Vec3 lastPos, float now, float lastTime) {
    return Vec3::Distance(pos, lastPos) > kPathMinDistance && now - lastTime > kPathMinInterval;
}

PointConfig Truncate(Vec3 pos) {
    // The casts cut towards zero, so -3.7 becomes -3.
    return {static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)};
}

Vec2 ScreenToLocal(engine::Node* node, Vec2 screen) {
    Vec2 world = engine::Engine::Get().camera().ScreenToWorld(screen);
    return node->InverseTransformPoint({world.x, world.y, 0}).xy();
}

bool LeftPlayBounds(const engine::Rect& bounds, engine::Node* ball, const VorbelLevelComponent* level) {
    // Local positions are tested, so the bounds must be in the space of the ball's and balloons'
    // parents. Missing nodes do not count as outside.
    if (ball && !bounds.Contains(ball->localPosition().xy())) return true;
    if (!level) return false;
    for (const auto& ref : level->GetBalloons()) {
        engine::Node* balloon = ref.get();
        if (balloon && !bounds.Contains(balloon->localPosition().xy())) return true;
    }
    return false;
}

void FreezeBall(StartBall* ball, engine::Rigidbody2D* body) {
    if (ball) ball->Stop();
    if (!body) return;
    body->SetBodyType(engine::BodyType::Static);
    body->SetVelocity({0, 0});
    body->SetGravityScale(0);
}

}  // namespace vorbel::aiming
