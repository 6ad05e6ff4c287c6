#pragma once
// A challenge port in memory: the server level to edit, the uploads and sign-ins asked
// for (the test answers a sign-in through signInDone), no challenge play, no lobby.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ports/ChallengePort.h"

namespace vorbel {

class FakeChallenges : public ChallengePort {
public:
    bool PlayingChallenge() override { return false; }
    std::optional<ServerLevelConfig> CurrentChallenge() override { return std::nullopt; }
    std::optional<int32_t> CurrentChallengeLevelId() override { return std::nullopt; }
    void EnterNextChallenge() override {}
    bool HasNextChallenge() override { return false; }
    void ChooseNormalLevel() override {}
    bool OpenLobby() override { return false; }
    std::optional<ServerLevelConfig> EditServerConfig() override { return editServerConfig; }
    void ClearEditServerConfig() override { editServerConfig.reset(); }
    bool TryUploadLevel(const std::string& content) override {
        uploads.push_back(content);
        return true;
    }
    bool SignIn(std::function<void(bool)> done) override {
        if (!canSignIn) return false;
        ++signIns;
        signInDone = std::move(done);
        return true;
    }

    std::optional<ServerLevelConfig> editServerConfig;
    std::vector<std::string> uploads;
    bool canSignIn = true;
    int signIns = 0;
    std::function<void(bool)> signInDone;
};

}  // namespace vorbel
