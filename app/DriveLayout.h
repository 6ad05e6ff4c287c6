#pragma once
// `check-layout`: the faults of layout a player sees on the current frame, each naming its
// nodes. On the visible buttons and texts (ink, for texts), leaving out what an opaque
// image drawn later hides and what a scrolling list has moved out of its view:
//   - a text wider or taller than its rectangle, cut by a mask, partly under an opaque
//     image drawn over it (behind a dialog's backdrop: under one smaller than the
//     dialog's panel, such as its diamond counter), or closer than 8 px to the sides of
//     the control it labels;
//   - two texts, a text and a button it is not part of, or two buttons in front of the
//     same backdrop, that overlap where neither contains the other;
//   - a button or text partly outside the canvas, or outside the panel that holds it
//     (the nearest framed, sliced image above it);
//   - a button whose touch area is under 44 x 44 pixels, or, in front of a dialog's
//     backdrop, partly under an opaque image that is not its own.
// A template's `LayoutMark` lets its subtree overlap (`overlaps`) or reach past its panel
// (`overhangs`); nothing else is skipped.
#include <string>
#include <vector>

namespace vorbel::app {

// One line per fault; empty when the frame is clean.
std::vector<std::string> LayoutFindings();

}  // namespace vorbel::app
