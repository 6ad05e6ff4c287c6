#pragma once
// A stored level as the level service sends it, and the service's level lists.
#include <cstdint>
#include <string>

namespace vorbel {

// Sent as an integer. `MyLevel` names the player's own levels (their own endpoint).
enum class LevelType : int {
    MyLevel = 0,
    Recommend = 1,
    LikeSort = 2,
    Newest = 3,
    Relax = 4,
    MostPlayed = 5,
    MostHard = 6,
    Random = 7,
};

struct ServerLevelConfig {
    int32_t _id = 0;
    int32_t playerId = 0;
    std::string playerName;
    std::string content;  // level content text
    int64_t likeCount = 0;
    int64_t challengeCount = 0;
    int64_t winCount = 0;
    std::string createdAt;  // as the server formats it; not interpreted
    bool deleted = false;   // rejected by a moderator
    bool approved = false;  // listed in the lobby; neither flag: awaiting review
};

}  // namespace vorbel
