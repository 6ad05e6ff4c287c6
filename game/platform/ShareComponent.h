#pragma once
// The share button: shares a link to the game through the social share and tells the
// player how it went.
#include <string>

#include "engine/scene/Component.h"

namespace vorbel {

class ShareComponent : public engine::Component {
public:
    void ShareClicked();

    // The message shared with the link.
    std::string hashTag = "#Vorbel";

    // The link shared: one of the promotion configuration's, else the game's share page.
    static std::string ShareLink();
    // Where the host looks for a picture to share (the game writes none there).
    static std::string ScreenshotPath();
};

}  // namespace vorbel
