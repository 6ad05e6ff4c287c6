#pragma once
// The try-play loop a host scene attaches to its play area (the editor's try, the
// moderation play scene): the play scene's rules without interface, items, rewards,
// ads or dialogs; it ends by calling the host back with the outcome.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/gameplay/GameStep.h"
#include "game/gameplay/ShotLoop.h"
#include "game/level/LevelContent.h"

namespace engine {
class Rigidbody2D;
class Template;
}  // namespace engine

namespace vorbel {

class VorbelLevelComponent;

class GameComponent : public engine::Component, private ShotListener {
public:
    // success, recorded path (none on a loss), physics seconds from release to callback
    using EndCallback = std::function<void(bool success, const std::vector<PointConfig>* dots, float time)>;

    static GameComponent* Instance;

    // The attempt; the names below show its state to the component's callers.
    ShotLoop shot;
    GameStep& gameStep = shot.step;
    engine::Ref<engine::Rigidbody2D>& playerRb = shot.playerRb;
    engine::Ref<engine::Node>& ndStartBall = shot.mark;
    VorbelLevelComponent*& levelCompo = shot.levelCompo;
    std::vector<PointConfig>& dots = shot.dots;
    float& elpasedTime = shot.elapsed;
    float& fixedElpasedTime = shot.fixedElapsed;
    float& shootStartTime = shot.shootStartTime;

    engine::Node* ndGameView = nullptr;
    engine::Node* ndDotView = nullptr;
    engine::Node* ndAimView = nullptr;
    EndCallback endCallback;

    // Returns false (and logs) when levelView holds no playable level.
    bool Init(engine::Node* levelView, engine::Node* dotView, engine::Node* aimView, engine::Node* gameView,
              EndCallback end);
    void DrawHintLines(const std::vector<PointConfig>& hintLines);
    void SwitchLose(bool force);
    void TurnToGameLose(engine::Node* obj, bool force);
    void OnGameSuccess();
    void TurnToGameWin();
    bool IsShooted() const { return gameStep == GameStep::Start; }
    void CheckGameOver();
    void Destroy();
    // Ends the try on a play area at once: its try-play component and the start mark the
    // try placed there go; the level and the dot views are the host's.
    static void RemoveFrom(engine::Node* gameView);

    engine::Node* ball() const { return shot.ball(); }
    engine::Vec3 GetVelocity() const { return shot.GetVelocity(); }

    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;

private:
    void OnWon() override { TurnToGameWin(); }
    void OnLost(engine::Node* ball) override;
};

}  // namespace vorbel
