#pragma once
// The arithmetic of the selection frame: its size around a piece, the resize step of a
// grip, and keeping a piece inside the level area. Pure, so it is tested on its own.
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "game/level/PlayArea.h"

namespace vorbel {

// The axis a resize grip works on.
enum class MoveDirection : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

namespace editor_geometry {

// The margin the frame keeps around a piece (half of it on each side).
inline constexpr engine::Vec2 kContentOffset{35, 35};
// The frame never gets narrower than this half-extent.
inline constexpr float kMinHalfExtent = 30;
// Rotation arrows sit this far beyond the frame's corners.
inline constexpr float kArrowOffset = 46;

// Snapping, in level units: moves to a grid, rotations to whole steps of degrees, sizes
// to a grid, and a dragged piece to the edges and centres of the others within reach.
inline constexpr float kSnapGrid = 10;
inline constexpr float kSnapAngle = 15;
inline constexpr float kSnapSize = 10;
inline constexpr float kSnapReach = 8;

// No balloon may reach under the play scene's item buttons, where players cannot see it.
using play_area::kItemButtonsHalfHeight;
using play_area::kItemButtonsMinX;
using play_area::OverItemButtons;

// Half-extent of the frame around a piece of rectangle size `size` and scale `scale`.
engine::Vec2 FrameHalfExtent(engine::Vec2 size, engine::Vec2 scale);

struct ResizeStep {
    engine::Vec2 handle;  // where the grip goes
    engine::Vec2 half;    // the frame's new half-extent
    engine::Vec2 factor;  // the piece's new scale factor against its size at selection
};

// One resize step for a grip at `handle` moved to `pointer` (the touch point plus the
// grab offset, in the frame's space). None when the grip would cross the centre.
// `lastHalf` stands in for an axis the grip does not move; `originalSize` is the
// piece's rectangle size.
std::optional<ResizeStep> Resize(MoveDirection direction, engine::Vec2 handle, engine::Vec2 pointer,
                                 engine::Vec2 lastHalf, engine::Vec2 originalSize);

// Moves a node whose bounds measure `boundsSize` at proposed centre `p` so that it does
// not reach past the area (of size `area`, centred on the origin).
engine::Vec2 ClampPosition(engine::Vec2 p, engine::Vec2 boundsSize, engine::Vec2 area);

// Whether bounds reach past the area; `touching` counts a bound on the border as past.
bool OutsideArea(const engine::Rect& bounds, engine::Vec2 area, bool touching);

// The centre nearest to `p` at which bounds of `boundsSize` keep out of the item buttons'
// area and inside the area: `p` itself when they already do.
engine::Vec2 KeepOutOfItemButtons(engine::Vec2 p, engine::Vec2 boundsSize, engine::Vec2 area);

// The nearest multiple of `step`.
float SnapTo(float v, float step);

// One axis of a dragged piece against the lines (edges and centres) of the others: the
// shift that puts its low edge, centre or high edge on the nearest line within `reach`.
struct AxisSnap {
    bool snapped = false;
    float shift = 0;
    float line = 0;
};
AxisSnap SnapToLines(float low, float centre, float high, std::span<const float> lines, float reach);

// A resize step changed so that the piece's extent (its size in level units) is a
// multiple of `grid` along the axes the grip moves; corner grips keep the aspect. The
// step itself when snapping would take the frame under its minimum.
ResizeStep SnapResize(const ResizeStep& step, MoveDirection direction, engine::Vec2 originalSize, float grid);

}  // namespace editor_geometry
}  // namespace vorbel
