#pragma once
// A challenge port in memory: the server level to edit, the uploads and sign-ins asked
// for (the test answers a sign-in through signInDone), no challenge play, no lobby.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ports/NotAvailable.h"

namespace vorbel {

class FakeChallenges : public NoChallenges {
public:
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
