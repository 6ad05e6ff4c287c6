#pragma once
// Sharing through the host: the system share sheet, the mail composer, the store page
// and the social share, whose answer comes back later.
#include <functional>
#include <string>

#include "game/core/NodeSingleton.h"

namespace vorbel {

class ShareManager : public NodeSingleton<ShareManager> {
public:
    using ShareResult = std::function<void(bool success, const std::string& message)>;

    void Share(const std::string& fileName, const std::string& message);
    void SendEmail(const std::string& address, const std::string& title, const std::string& body);
    void OpenMarket(const std::string& packageName);
    // result runs once with the host's answer. A share asked for while another waits for
    // its answer replaces that one's result.
    void SocialShare(const std::string& link, const std::string& image, const std::string& message,
                     ShareResult result);

private:
    ShareResult pending_;
};

}  // namespace vorbel
