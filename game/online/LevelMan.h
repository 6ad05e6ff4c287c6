#pragma once
// The game side of player-made levels: the lists fetched from the level service,
// cached per list type for the life of the process; which challenge level is being
// played and what comes after it; the server level the editor is to open; the sign-in
// to the service (social when the player allows it, else the device alone); and the
// upload of a tried level. It is the challenge port the lower layers reach.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/core/ServerLevelConfig.h"
#include "game/core/SocialSignIn.h"
#include "game/core/ports/ChallengePort.h"

namespace vorbel {

class LevelMan : public NodeSingleton<LevelMan>, public ChallengePort {
public:
    using LevelList = std::optional<std::vector<ServerLevelConfig>>;
    using LevelsCallback = std::function<void(bool ok, const LevelList& levels)>;
    using EndAction = std::function<void(bool ok)>;

    static constexpr int32_t kFetchLimit = 30;
    static constexpr int32_t kBindReward = 50;
    static inline const char* const kLoginFailed = "Login Failed, Please Try Again!";
    static inline const char* const kUploadSuccess =
        "Upload Success!\nAfter approval, your level will be displayed in the challenge lobby";
    static inline const char* const kConnectionError = "Connection Error, Please Try Again!";
    static inline const char* const kLobbyScene = "Vorbel_EditorLevelScene";
    static inline const char* const kMyLevelScene = "Vorbel_MyLevelScene";

    std::map<LevelType, std::vector<ServerLevelConfig>> levelsMap;
    std::map<LevelType, bool> fetchingMap;
    LevelType currentLevelType = LevelType::Recommend;
    int32_t levelIdx = 0;
    bool playingChallenge = false;
    std::optional<ServerLevelConfig> editServerConfig;

    // --- challenge levels
    void ChooseLevelType(LevelType type, int32_t idx);
    void ChooseNormalLevel() override;
    bool IsPlayingChallenge() const { return playingChallenge; }
    const std::vector<ServerLevelConfig>* GetLevelConfigs(LevelType type) const;
    const std::vector<ServerLevelConfig>* GetMyLevelConfigs() const {
        return GetLevelConfigs(LevelType::MyLevel);
    }
    std::optional<ServerLevelConfig> GetCurrentLevelConfig() const;
    bool HasNextChallenge() override { return GetCurrentLevelConfig().has_value(); }
    void EnterNextLevel() { ++levelIdx; }
    bool IsFetching(LevelType type) const;
    // One fetch per type at a time: a second call while one runs does nothing and its
    // callback is never called. A failed fetch keeps the cached list.
    void FetchLevels(LevelType type, LevelsCallback callback);
    void FetchMyLevels(LevelsCallback callback);
    void EditLevel(ServerLevelConfig config) { editServerConfig = std::move(config); }

    // --- sign-in and upload
    // endAction(true) once there is a session; popup allows the sign-in dialog.
    void TryLogin(EndAction endAction, bool popup);
    bool TryUploadLevel(const std::string& data) override;

    // --- the challenge port
    bool PlayingChallenge() override { return playingChallenge; }
    std::optional<ServerLevelConfig> CurrentChallenge() override { return GetCurrentLevelConfig(); }
    std::optional<int32_t> CurrentChallengeLevelId() override;
    void EnterNextChallenge() override { EnterNextLevel(); }
    bool OpenLobby() override;
    std::optional<ServerLevelConfig> EditServerConfig() override { return editServerConfig; }
    void ClearEditServerConfig() override { editServerConfig.reset(); }
    bool SignIn(std::function<void(bool success)> done) override;

private:
    void TryFbLogin(EndAction endAction, bool popup);
    void DoFbLogin(std::function<void(std::optional<FBLoginResponse>)> endAction, bool popup);
    void ContinueLogin(EndAction endAction);
    void TryLoginInner(const std::string& token, EndAction endAction);
    void UploadLevel(const std::string& data);
    void AfterUploadLevel(bool ok);
};

}  // namespace vorbel
