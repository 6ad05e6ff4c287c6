#pragma once
// The client of the level service: holds the session from sign-in, writes each
// request record, signs owner requests, posts through HttpManager and reports to
// the caller with a success flag. Shows nothing to the user.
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

    ServerHttpConfig Endpoint();
    std::string DeviceId();
    std::string PlayerName();
    std::vector<int32_t> PlayedChallengeList();
    std::string Url(ProtocolName name);
    // The endpoint's address, signed over the body with the session secret when asked.
    std::string RequestUrl(ProtocolName name, const std::string& body, bool signedRequest);
    const std::string& ModeratorKey();
    void Post(const std::string& url, const std::string& body, bool moderated,
              std::function<void(bool, const std::string&)> done);
    void PostForResult(ProtocolName name, const std::string& body, bool signedRequest, bool moderated,
                       const char* logPrefix, ResultAction callback);
    void PostForLevels(ProtocolName name, const std::string& body, bool signedRequest, bool moderated,
                       const char* logPrefix, LevelsAction callback);
    void PostForMessage(ProtocolName name, const std::string& body, bool signedRequest, bool moderated,
                        const char* logPrefix, MessageAction callback);

    // Shared with the completions of requests in flight, which may outlive this manager.
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    PlayerLink player_;
    std::optional<ServerHttpConfig> endpoint_;
    std::optional<std::string> moderatorKey_;
};

}  // namespace vorbel
