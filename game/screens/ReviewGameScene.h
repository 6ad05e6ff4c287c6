#pragma once
// The review play screen "ReviewGameScene": plays the level under review with its
// author's hint path drawn; a lost try starts again by itself, a won one waits. The
// moderator deletes (rejects), approves, recommends or skips it, and moves on to the
// next level of ReviewMan's list.
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/core/ServerLevelConfig.h"
#include "game/level/LevelContent.h"

namespace engine {
class Text;
}

namespace vorbel {

class GameComponent;

class ReviewGameScene : public engine::Component {
public:
    static constexpr const char* kListScene = "ReviewScene";
    static constexpr const char* kSelf = "ReviewGameScene";
    static constexpr const char* kCompleted = "Review Completed,\nTry To Get New Levels!";

    static ReviewGameScene* Instance;

    engine::Node* ndLevel = nullptr;
    engine::Node* ndGameView = nullptr;
    engine::Node* ndDotView = nullptr;
    engine::Node* ndAimview = nullptr;
    engine::Node* ndTrail = nullptr;
    engine::Node* ndPlayer = nullptr;
    engine::Node* ndSuccessEffect = nullptr;
    // The level's id and author, and where the try stands (optional).
    engine::Text* lblLevelId = nullptr;
    engine::Text* lblName = nullptr;
    engine::Text* lblState = nullptr;
    std::optional<ServerLevelConfig> serverConfig;
    std::optional<StorageData> storageData;

    void OnDeleteClicked();
    void OnApprovedClicked();
    void OnRecommendClicked();
    void OnNextClicked();
    void OnHomeClicked();

    // Builds the level afresh and starts a try of it a moment later.
    void Play();
    GameComponent* gameComp() const { return gameComp_; }

    void Start() override;
    void OnDestroy() override;

private:
    void StartTry();
    void OnTryEnded(bool success);
    void ClearLevel();
    void GoNext();
    void SetState(const char* text);
    // False (with the notice) when no moderator key is set.
    bool HasKey();

    GameComponent* gameComp_ = nullptr;
    int tries_ = 0;  // the try a delayed start or restart belongs to
};

}  // namespace vorbel
