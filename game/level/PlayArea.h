#pragma once
// What of a level the play scene leaves in view, in level units (origin in the middle,
// y up): rules that every level, built in or made in the editor, keeps.
#include "engine/core/Math.h"

namespace vorbel::play_area {

// The item buttons cover the right edge of the play area: a balloon there hides under a
// button or is popped by tapping it.
inline constexpr float kItemButtonsMinX = 250;
inline constexpr float kItemButtonsHalfHeight = 230;
// The level's title is drawn over the top of the play area.
inline constexpr float kTitleMinY = 430;

// Whether a rectangle reaches into the item buttons' area (touching its border is fine).
inline bool OverItemButtons(const engine::Rect& r) {
    return r.xMax() > kItemButtonsMinX && r.yMax() > -kItemButtonsHalfHeight &&
           r.yMin() < kItemButtonsHalfHeight;
}

}  // namespace vorbel::play_area
