#pragma once
// The live thumbnail of a player-made level in a grid item: the level built from its
// content in list mode (nothing moves, nothing is touched), scaled into its holder.
#include <string_view>

namespace engine {
class Node;
}

namespace vorbel {

// A player-made level (640 x 880 units) at this scale is 192 x 264: inside the frames of
// the lobby's and the review list's items with a margin, so nothing reaches their rounded
// corners or is cut at their edge.
inline constexpr float kThumbnailScale = 0.3f;

// Replaces what the holder showed (a recycled item showed another level). Content that
// yields no level leaves the holder empty.
void ShowLevelThumbnail(engine::Node* holder, std::string_view content, float scale = kThumbnailScale);

}  // namespace vorbel
