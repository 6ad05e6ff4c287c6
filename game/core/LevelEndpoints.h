#pragma once
// The level service's endpoints, one table for the game's client and the service: every
// request is a POST with a JSON body to the endpoint's path.
#include <array>
#include <string_view>

namespace vorbel {

enum class LevelEndpoint {
    Login,
    Upload,
    List,
    MyList,
    Feedback,
    ChallengeCount,
    WinCount,
    ReviewList,
    Review,
    Recommend,
    Delete,
    Edit,
    FixWinRate,
    FixLikeRate,
    CancelRecommend,
};

enum class LevelEndpointAccess {
    Public,     // anyone
    Owner,      // session token in the body, URL checksum with the session secret
    Moderator,  // header X-Moderator-Key
};

struct LevelEndpointInfo {
    LevelEndpoint endpoint;
    std::string_view path;
    LevelEndpointAccess access;
};

// In the order of LevelEndpoint.
inline constexpr std::array<LevelEndpointInfo, 15> kLevelEndpoints{{
    {LevelEndpoint::Login, "/session/login", LevelEndpointAccess::Public},
    {LevelEndpoint::Upload, "/level_auth/upload", LevelEndpointAccess::Owner},
    {LevelEndpoint::List, "/level/list", LevelEndpointAccess::Public},
    {LevelEndpoint::MyList, "/level_auth/my_list", LevelEndpointAccess::Owner},
    {LevelEndpoint::Feedback, "/level/feedback", LevelEndpointAccess::Public},
    {LevelEndpoint::ChallengeCount, "/level/challenge_count", LevelEndpointAccess::Public},
    {LevelEndpoint::WinCount, "/level/win_count", LevelEndpointAccess::Public},
    {LevelEndpoint::ReviewList, "/level/review_list", LevelEndpointAccess::Moderator},
    {LevelEndpoint::Review, "/tools/review", LevelEndpointAccess::Moderator},
    {LevelEndpoint::Recommend, "/tools/recommend", LevelEndpointAccess::Moderator},
    {LevelEndpoint::Delete, "/level_auth/delete", LevelEndpointAccess::Owner},
    {LevelEndpoint::Edit, "/level_auth/edit", LevelEndpointAccess::Owner},
    {LevelEndpoint::FixWinRate, "/tools/fix_win_rate", LevelEndpointAccess::Moderator},
    {LevelEndpoint::FixLikeRate, "/tools/fix_like_rate", LevelEndpointAccess::Moderator},
    {LevelEndpoint::CancelRecommend, "/tools/cancel_recommend", LevelEndpointAccess::Moderator},
}};

constexpr const LevelEndpointInfo& LevelEndpointOf(LevelEndpoint endpoint) {
    return kLevelEndpoints[static_cast<size_t>(endpoint)];
}

// Moderation calls send the moderator key in this header.
inline constexpr std::string_view kModeratorKeyHeader = "X-Moderator-Key";

// The table lists every endpoint once, in order.
static_assert([] {
    for (size_t i = 0; i < kLevelEndpoints.size(); ++i)
        if (static_cast<size_t>(kLevelEndpoints[i].endpoint) != i) return false;
    return true;
}());

}  // namespace vorbel
