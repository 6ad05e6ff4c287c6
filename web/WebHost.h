#pragma once
// The native side of the game in a browser: the desktop host's simulated ads, settings
// and files (kept in the page's storage), with what a browser can do itself: links open
// in a new tab, sharing goes through the Web Share API, vibration through
// navigator.vibrate. What the browser cannot do is answered "not available".
#include <string>

#include "game/platform/DesktopHost.h"

namespace vorbel::web {

class WebHost : public DesktopHost {
public:
    WebHost();

    void Call(const std::string& op, const HostArgs& args) override;

    // The page's answer to a share started with the social share operation.
    void ShareAnswered(bool success, const std::string& message);
    // The one instance the page installs, or null before it did.
    static WebHost* Current();

private:
    void Share(const std::string& text, const std::string& url, bool answer);
};

}  // namespace vorbel::web
