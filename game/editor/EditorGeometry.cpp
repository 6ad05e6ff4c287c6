/*
 * Works out the numbers behind the selection frame from plain vectors, holding no state between
 * calls. Positions are centred: the level area spans half its size on each side of the origin, and
 * a grip is measured from the frame's centre. FrameHalfExtent goes from a piece's scale to the
 * frame, Resize goes back from a dragged grip to a scale factor, and SnapResize rounds the step
 * that Resize gave.
 */
#include "game/editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorbel::editor_geometry {

using engine::Vec2;

namespace {
// Zero counts as negative, so callers handle a zero coordinate first where it must stay zero.
float SignOf(float v) {
    return v > 0 ? 1.0f : -1.0f;
}
}  // namespace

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
            // Both axes take the same ratio, which keeps the aspect: handle (50, 25) with the
            // pointer at (80, 10) gives 80 / 50 = 1.6, so the grip goes to (80, 40).
            const float r = std::max(std::fabs(pointer.x), std::fabs(pointer.y)) / reach;
            e = a * r;
            d = b * r;
            break;
        }
    }
    // The ratio above is never negative, so this stops just the single-axis grips, whose moving
    // coordinate comes straight from the pointer.
    if (a * e < 0 || b * d < 0) return std::nullopt;
    if (direction == MoveDirection::Horizontal || direction == MoveDirection::Vertical) {
        if (std::max(std::fabs(e), std::fabs(d)) < kMinHalfExtent) {
            e = a == 0 ? 0 : kMinHalfExtent * SignOf(a);
            d = b == 0 ? 0 : kMinHalfExtent * SignOf(b);
        }
    } else if (std::min(std::fabs(e), std::fabs(d)) < kMinHalfExtent) {
        // Keep the frame's aspect while holding the shorter side at the minimum.
        if (d == 0 || e == 0) return std::nullopt;
        // At (30, 20) the ratio is 1.5, so the shorter side becomes 30 and the longer 45; the
        // ratio's sign keeps the grip in its corner.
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
    // The reverse of FrameHalfExtent: a half-extent of 67.5 around a piece 100 wide gives (135 -
    // 35) / 100 = 1.
    step.factor = {(2 * step.half.x - kContentOffset.x) / originalSize.x,
                   (2 * step.half.y - kContentOffset.y) / originalSize.y};
    return step;
}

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

Vec2 KeepOutOfItemButtons(Vec2 p, Vec2 size, Vec2 area) {
    auto over = [&](Vec2 c) { return OverItemButtons({c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}); };
    if (!over(p)) return p;
    // A hair clear of the border, so that rounding the position to hundredths keeps it out.
    constexpr float kClear = 0.01f;
    const Vec2 candidates[] = {{kItemButtonsMinX - size.x / 2 - kClear, p.y},
                               {p.x, kItemButtonsHalfHeight + size.y / 2 + kClear},
                               {p.x, -kItemButtonsHalfHeight - size.y / 2 - kClear}};
    Vec2 best = candidates[0];
    float bestDistance = -1;
    for (Vec2 c : candidates) {
        const Vec2 clamped = ClampPosition(c, size, area);
        // The clamp can push a candidate back over the buttons, so the test is repeated on the
        // clamped position.
        if (over(clamped)) continue;
        const float d = std::fabs(clamped.x - p.x) + std::fabs(clamped.y - p.y);
        if (bestDistance < 0 || d < bestDistance) {
            best = clamped;
            bestDistance = d;
        }
    }
    return best;
}

float SnapTo(float v, float step) {
    return step > 0 ? std::round(v / step) * step : v;
}

AxisSnap SnapToLines(float low, float centre, float high, std::span<const float> lines, float reach) {
    AxisSnap best;
    float bestDistance = reach;
    for (float line : lines) {
        for (float own : {low, centre, high}) {
            const float d = std::fabs(line - own);
            // A gap equal to the reach still snaps, and on a tie the first match found stays. With
            // low, centre and high at 0, 20 and 40, a line at 45 and reach 8, the high edge wins
            // with a shift of 5.
            if (d > bestDistance || (best.snapped && d == bestDistance)) continue;
            best = {true, line - own, line};
            bestDistance = d;
        }
    }
    return best;
}

ResizeStep SnapResize(const ResizeStep& step, MoveDirection direction, Vec2 originalSize, float grid) {
    const Vec2 extent{2 * step.half.x - kContentOffset.x, 2 * step.half.y - kContentOffset.y};
    Vec2 snapped = extent;
    if (direction == MoveDirection::Horizontal) {
        snapped.x = SnapTo(extent.x, grid);
    } else if (direction == MoveDirection::Vertical) {
        snapped.y = SnapTo(extent.y, grid);
    } else {
        const bool wide = extent.x >= extent.y;
        const float along = wide ? extent.x : extent.y;
        if (along <= 0) return step;
        // The longer side is rounded and the other follows: (104, 52) on a grid of 10 becomes
        // (100, 50).
        const float r = SnapTo(along, grid) / along;
        snapped = extent * r;
    }
    ResizeStep out = step;
    out.half = {(snapped.x + kContentOffset.x) / 2, (snapped.y + kContentOffset.y) / 2};
    // Rounding down can take the shorter side under the minimum: (44, 26) becomes (40, 23.6), a
    // half-extent of 29.3, so the unsnapped step is kept. The small tolerance lets a float error
    // at exactly 30 pass.
    if (std::min(out.half.x, out.half.y) < kMinHalfExtent - 1e-4f || originalSize.x <= 0 ||
        originalSize.y <= 0)
        return step;
    out.handle = {step.handle.x == 0 ? 0 : out.half.x * SignOf(step.handle.x),
                  step.handle.y == 0 ? 0 : out.half.y * SignOf(step.handle.y)};
    out.factor = {snapped.x / originalSize.x, snapped.y / originalSize.y};
    return out;
}

}  // namespace vorbel::editor_geometry
