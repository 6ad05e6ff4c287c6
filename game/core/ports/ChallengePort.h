#pragma once
// The challenge sequence: whether a player-made level is being played, which one, what
// comes after it, and the challenge lobby. Not installed, no challenge is ever played
// and there is no lobby (OpenLobby answers false, the caller goes to level select).
#include <cstdint>
#include <optional>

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

    static ChallengePort& NotAvailable();
};

inline ChallengePort& Challenge() {
    return Service<ChallengePort>::Get();
}

}  // namespace vorbel
