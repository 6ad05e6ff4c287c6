#pragma once

namespace vorbel {

// The moderation screens, their grid item and the level service's debugging dialog.
void RegisterReviewScreens();

}  // namespace vorbel
