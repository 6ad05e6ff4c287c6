/*
 * Turns the trail's world points into a ribbon in output space. Points run from oldest to newest;
 * each yields a left and a right vertex across the local direction of travel. Two triangles join
 * each neighbouring pair, and the whole strip is submitted at once.
 */
#include "engine/render/Trail.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/Node.h"

namespace engine {

void Trail::Draw(RenderContext& ctx) {
    if (points_.empty() || time <= 0) return;
    drawn_.assign(points_.begin(), points_.end());
    if (emitting) {
        const Affine& m = node()->LocalToWorld();
        Vec2 head{m.tx, m.ty};
        // No head is added on top of the newest point: two equal positions would give that end no
        // direction to widen across.
        if (Vec2::Distance(drawn_.back().position, head) > 1e-4f) drawn_.push_back({head, 0, m.Scale().y});
    }
    if (drawn_.size() < 2) return;
    const Affine& view = ctx.worldToOutput();
    // Root of the view's area factor: scales of 2 and 8 give 4. fabs covers a mirrored view, whose
    // determinant is negative.
    float pixelsPerWorld = std::sqrt(std::fabs(view.a * view.d - view.b * view.c));
    Color tint = color * ctx.tint();
    int prevL = -1, prevR = -1;
    for (size_t i = 0; i < drawn_.size(); ++i) {
        const Point& p = drawn_[i];
        Vec2 o = view.Apply(p.position);
        Vec2 a = view.Apply(drawn_[i == 0 ? 0 : i - 1].position);
        Vec2 b = view.Apply(drawn_[i + 1 < drawn_.size() ? i + 1 : i].position);
        Vec2 dir = (b - a).Normalized();
        Vec2 normal{-dir.y, dir.x};
        // Age 0 is the head: the start width and colour.
        float t = Clamp01(p.age / time);
        float half = 0.5f * Lerp(startWidth, endWidth, t) * p.scale * pixelsPerWorld;
        Color c = Color::Lerp(startColor, endColor, t) * tint;
        int l = ctx.AddVertexOutput(o + normal * half, c, {0.5f, 0.5f});
        int r = ctx.AddVertexOutput(o - normal * half, c, {0.5f, 0.5f});
        if (prevL >= 0) {
            ctx.AddTriangle(prevL, prevR, r);
            ctx.AddTriangle(prevL, r, l);
        }
        prevL = l;
        prevR = r;
    }
    ctx.Submit(nullptr);
}

}  // namespace engine
