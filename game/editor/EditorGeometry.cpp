/*
 * Works out the selection frame and the area limits from plain numbers, without touching nodes.
 * FrameHalfExtent goes from piece to frame, and Resize goes back from a dragged grip to the
 * piece's scale factor, so both must use the same margin. ClampPosition corrects a position, while
 * OutsideArea only reports whether bounds fit.
 */
#include "game/editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorbel::editor_geometry {

using engine::Vec2;

namespace {
// Zero counts as negative, so callers rule out a zero coordinate first.
float SignOf(float v) {
    return v > 0 ? 1.0f : -1.0f;
}
}  // namespace

// A side of 100 at scale 2 gives (35 + 200) / 2 = 117.5.
Vec2 FrameHalfExtent(Vec2 size, Vec2 scale) {
    return {(kContentOffset.x + size.x * scale.x) / 2, (kContentOffset.y + size.y * scale.y) / 2};
}

std::optional<ResizeStep> Resize(MoveDirection direction, Vec2 handle, Vec2 pointer, Vec2 lastHalf,
                                 Vec2 originalSize) {
    const float a = handle.x, b = handle.y;
    float e = a, d = b;
    switch (direction) {
        case MoveDirection::Horizontal:
            e = pointer.x;
            break;
        case MoveDirection::Vertical:
            d = pointer.y;
            break;
        case MoveDirection::Both:
        case MoveDirection::None: {
            const float reach = std::max(std::fabs(a), std::fabs(b));
            if (reach <= 0) return std::nullopt;
            // Scales both axes alike by the pointer's larger coordinate: a grip at (60, 40) pulled
            // to (90, 30) gets 1.5 and goes to (90, 60).
            const float r = std::max(std::fabs(pointer.x), std::fabs(pointer.y)) / reach;
            e = a * r;
            d = b * r;
            break;
        }
    }
    if (a * e < 0 || b * d < 0) return std::nullopt;
    if (direction == MoveDirection::Horizontal || direction == MoveDirection::Vertical) {
        if (std::max(std::fabs(e), std::fabs(d)) < kMinHalfExtent) {
            e = a == 0 ? 0 : kMinHalfExtent * SignOf(a);
            d = b == 0 ? 0 : kMinHalfExtent * SignOf(b);
        }
    } else if (std::min(std::fabs(e), std::fabs(d)) < kMinHalfExtent) {
        // Keep the frame's aspect while holding the shorter side at the minimum.
        if (d == 0 || e == 0) return std::nullopt;
        // The signed ratio also restores the right sign: (20, 40) has q = 0.5 and becomes (30,
        // 60).
        const float q = e / d;
        if (std::fabs(q) < 1) {
            e = kMinHalfExtent * SignOf(a);
            d = e / q;
        } else {
            d = kMinHalfExtent * SignOf(b);
            e = d * q;
        }
    }
    ResizeStep step;
    step.handle = {e, d};
    step.half = {e == 0 ? lastHalf.x : std::fabs(e), d == 0 ? lastHalf.y : std::fabs(d)};
    if (originalSize.x <= 0 || originalSize.y <= 0) return std::nullopt;
    // Reverses FrameHalfExtent: a half-extent of 117.5 on a side of 100 gives (235 - 35) / 100 =
    // 2.
    step.factor = {(2 * step.half.x - kContentOffset.x) / originalSize.x,
                   (2 * step.half.y - kContentOffset.y) / originalSize.y};
    return step;
}

// In an area 600 wide, bounds of 100 at x = 280 move to 250. When the bounds exceed the area, the
// later test wins, leaving the piece flush right and at the bottom.
Vec2 ClampPosition(Vec2 p, Vec2 boundsSize, Vec2 area) {
    const float bw = boundsSize.x, bh = boundsSize.y, W = area.x, H = area.y;
    Vec2 out = p;
    if (p.x - bw / 2 <= -W / 2) out.x = -W / 2 + bw / 2;
    if (p.x + bw / 2 >= W / 2) out.x = W / 2 - bw / 2;
    if (p.y + bh / 2 >= H / 2) out.y = H / 2 - bh / 2;
    if (p.y - bh / 2 <= -H / 2) out.y = -H / 2 + bh / 2;
    return out;
}

bool OutsideArea(const engine::Rect& r, Vec2 area, bool touching) {
    const float W = area.x / 2, H = area.y / 2;
    if (touching) return r.xMin() <= -W || r.xMax() >= W || r.yMax() >= H || r.yMin() <= -H;
    return r.xMin() < -W || r.xMax() > W || r.yMax() > H || r.yMin() < -H;
}

}  // namespace vorbel::editor_geometry
