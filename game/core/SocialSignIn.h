#pragma once
// The host's answer to a social sign-in, as the sign-in dialog and the level manager
// pass it on.
#include <string>

namespace vorbel {

struct FBLoginResponse {
    bool success = false;
    std::string errorMsg;
    std::string id;     // the social account id
    std::string token;  // the social access token
    std::string email;
    std::string name;
};

}  // namespace vorbel
