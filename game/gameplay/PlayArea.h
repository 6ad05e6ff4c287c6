#pragma once
// The level area of the 720 x 1280 portrait reference layout: the canvas minus 140
// units at the top and at the bottom for the button rows. The play scene, the try and
// the editor use the same size, so a level looks and plays the same in all three.
namespace vorbel {

inline constexpr float kPlayAreaWidth = 720;
inline constexpr float kPlayAreaHeight = 1000;

}  // namespace vorbel
