#pragma once
// The client of the level service: holds the session from sign-in, writes each
// request record, signs owner requests, posts through HttpManager and reports to
// the caller with a success flag. A session the service no longer accepts is renewed
// once, silently. Shows nothing to the user.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/core/ServerLevelConfig.h"
#include "game/data/ConfigRecords.h"
#include "game/online/LevelServiceProtocol.h"

namespace vorbel {

class HttpMan : public NodeSingleton<HttpMan> {
public:
    using ResultAction = std::function<void(bool ok)>;
    using LevelsAction =
        std::function<void(bool ok, const std::optional<std::vector<ServerLevelConfig>>& levels)>;
    using MessageAction = std::function<void(bool ok, const std::string& errmsg)>;

    // What the client needs from the player profile and the device. Unset entries
    // use PlayerMan, and Utils.GetDeviceId for the device id; tests set their own.
    struct PlayerLink {
        std::function<std::string()> deviceId;    // Utils.GetDeviceId
        std::function<std::string()> playerName;  // PlayerMan.GetPlayerName
        std::function<bool()> hasPlayerName;      // profile playerName not empty
        std::function<std::vector<int32_t>()> playedChallengeList;
        std::function<void(int32_t)> updatePlayerId;  // PlayerMan.UpdatePlayerId
        std::function<std::string()> socialToken;     // the profile's social token ("" none)
    };

    bool IsLogined() const { return !session_->token.empty(); }
    bool IsBindFB() const;

    void Login(const std::string& facebookToken, ResultAction callback);
    void UploadLevel(const std::string& content, ResultAction callback);
    void EditLevel(const std::string& content, int32_t id, ResultAction callback);
    void FetchMyLevels(LevelsAction resultAction);
    void FetchLevels(LevelType type, int32_t limit, LevelsAction resultAction);
    void FeedBackLevel(int32_t levelId, bool like, ResultAction resultAction = {});
    void AddChallengeLevelCount(int32_t levelId, ResultAction resultAction = {});
    void AddLevelWinCount(int32_t levelId, ResultAction resultAction = {});
    void RemoveLevel(int32_t levelId, MessageAction resultAction);

    // Moderation: these send the moderator key (SetModeratorKey).
    void FetchReviewLevels(LevelsAction resultAction);
    void ReviewLevel(int32_t levelId, bool approved, bool deleted, MessageAction resultAction);
    void RecommendLevel(int32_t levelId, MessageAction resultAction);
    void FixWinRate();
    void FixLikeRate();
    void CancelRecommend();

    void SetPlayerLink(PlayerLink link) { player_ = std::move(link); }
    // Replaces ConfigMan's entry of "Config/ServerConfigs" (tests, tools).
    void SetServiceEndpoint(ServerHttpConfig endpoint) { endpoint_ = std::move(endpoint); }
    // The moderator key; by default $VORBEL_MODERATOR_KEY, else "moderatorKey" of the
    // credential store. Empty: moderation calls go without it (and are refused).
    void SetModeratorKey(std::string key) { moderatorKey_ = std::move(key); }
    bool HasModeratorKey();

private:
    struct Session {
        std::string token;
        std::string secret;
    };

    // The body of a request, written at each try with the session's token (an owner
    // request's token changes when the session is renewed).
    using BodyFor = std::function<std::string(const std::string& token)>;
    using AnswerAction = std::function<void(bool transportOk, const std::string& text)>;
    // errno of an owner request whose session token the service does not accept.
    static constexpr int32_t kSessionNotAccepted = 4;

    ServerHttpConfig Endpoint();
    std::string DeviceId();
    std::string PlayerName();
    std::string SocialToken();
    std::vector<int32_t> PlayedChallengeList();
    const std::string& ModeratorKey();
    static BodyFor Fixed(std::string body);
    // Posts to the endpoint as the table's access asks: an owner request signed with the
    // session secret, a moderation request with the moderator key. An owner request the
    // service answers with kSessionNotAccepted signs in again and is sent once more,
    // unless it is that second try (renewed).
    void Send(LevelEndpoint endpoint, const BodyFor& body, const char* logPrefix, bool renewed,
              AnswerAction done);
    void PostForResult(LevelEndpoint endpoint, BodyFor body, const char* logPrefix, ResultAction callback);
    void PostForLevels(LevelEndpoint endpoint, BodyFor body, const char* logPrefix, LevelsAction callback);
    void PostForMessage(LevelEndpoint endpoint, BodyFor body, const char* logPrefix, MessageAction callback);

    // Shared with the completions of requests in flight, which may outlive this manager.
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    PlayerLink player_;
    std::optional<ServerHttpConfig> endpoint_;
    std::optional<std::string> moderatorKey_;
};

}  // namespace vorbel
