/*
 * A compile-time table pairs each endpoint with its URL path and with the kind of credentials a
 * caller has to present. It is plain constexpr data: the views point at string literals and stay
 * valid for the whole run. Rows stand in the same order as the enumerators.
 */
#pragma once
// The level service's endpoints: every request is a POST with a JSON body.
#include <array>
#include <string_view>

namespace vorbel::server {

enum class Endpoint {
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

enum class Access {
    Public,     // anyone
    Owner,      // session token in the body, URL checksum with the session secret
    Moderator,  // header X-Moderator-Key
};

struct EndpointInfo {
    Endpoint endpoint;
    std::string_view path;
    Access access;
};

// The size is written out, so a sixteenth row fails to compile, while a missing one would leave a
// zeroed entry with an empty path. Access follows the row, not the path: /level/review_list needs
// the moderator key although its neighbours under /level/ are public.
inline constexpr std::array<EndpointInfo, 15> kEndpoints{{
    {Endpoint::Login, "/session/login", Access::Public},
    {Endpoint::Upload, "/level_auth/upload", Access::Owner},
    {Endpoint::List, "/level/list", Access::Public},
    {Endpoint::MyList, "/level_auth/my_list", Access::Owner},
    {Endpoint::Feedback, "/level/feedback", Access::Public},
    {Endpoint::ChallengeCount, "/level/challenge_count", Access::Public},
    {Endpoint::WinCount, "/level/win_count", Access::Public},
    {Endpoint::ReviewList, "/level/review_list", Access::Moderator},
    {Endpoint::Review, "/tools/review", Access::Moderator},
    {Endpoint::Recommend, "/tools/recommend", Access::Moderator},
    {Endpoint::Delete, "/level_auth/delete", Access::Owner},
    {Endpoint::Edit, "/level_auth/edit", Access::Owner},
    {Endpoint::FixWinRate, "/tools/fix_win_rate", Access::Moderator},
    {Endpoint::FixLikeRate, "/tools/fix_like_rate", Access::Moderator},
    {Endpoint::CancelRecommend, "/tools/cancel_recommend", Access::Moderator},
}};

inline constexpr std::string_view kModeratorKeyHeader = "X-Moderator-Key";
inline constexpr std::string_view kChecksumParam = "checksum";

}  // namespace vorbel::server
