#pragma once
// Player-made levels: the challenge sequence (whether one is being played, which one,
// what comes after it), the challenge lobby, the server level the editor is to open,
// the upload of a tried level and the sign-in to the level service. Not installed, no
// challenge is ever played, there is no lobby (OpenLobby answers false, the caller goes
// to level select), nothing is edited, and upload and sign-in answer false.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/ServerLevelConfig.h"
#include "game/core/Service.h"

namespace vorbel {

class ChallengePort {
public:
    virtual ~ChallengePort() = default;
    virtual bool PlayingChallenge() = 0;
    virtual std::optional<ServerLevelConfig> CurrentChallenge() = 0;
    virtual std::optional<int32_t> CurrentChallengeLevelId() = 0;
    // Moves the sequence on to the next challenge level.
    virtual void EnterNextChallenge() = 0;
    // Whether the sequence has a level after the current one.
    virtual bool HasNextChallenge() = 0;
    // The player chose the built-in levels (level select opened).
    virtual void ChooseNormalLevel() = 0;
    // Opens the challenge lobby; false when there is none.
    virtual bool OpenLobby() = 0;

    // The server level the editor is to open for editing, or none; cleared when the
    // editor closes.
    virtual std::optional<ServerLevelConfig> EditServerConfig() = 0;
    virtual void ClearEditServerConfig() = 0;
    // Signs in (when needed) and uploads the content of a won try, with its own
    // notices. False: uploading is not available and nothing was shown.
    virtual bool TryUploadLevel(const std::string& content) = 0;
    // The sign-in the settings' bind button starts; done(success) runs once. False:
    // there is no sign-in and done is not called.
    virtual bool SignIn(std::function<void(bool success)> done) = 0;

    static ChallengePort& NotAvailable();
};

inline ChallengePort& Challenge() {
    return Service<ChallengePort>::Get();
}

}  // namespace vorbel
