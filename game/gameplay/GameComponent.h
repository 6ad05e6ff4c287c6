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
#include "game/level/LevelContent.h"

namespace engine {
class Rigidbody2D;
class Template;
}  // namespace engine

namespace vorbel {

class VorbelLevelComponent;

class GameComponent : public engine::Component {
public:
    // success, recorded path (none on a loss), physics seconds from release to callback
    using EndCallback = std::function<void(bool success, const std::vector<PointConfig>* dots, float time)>;

    static GameComponent* Instance;

    float LINE_LEN = 95;
    float LINE_MULTI = 11.2f;
    engine::Ref<engine::Rigidbody2D> playerRb;
    engine::Ref<engine::Node> ndStartBall;
    VorbelLevelComponent* levelCompo = nullptr;
    engine::Vec3 lastDrawPos{};
    const engine::Template* dotPrefab = nullptr;
    GameStep gameStep = GameStep::None;
    float elpasedTime = 0;
    engine::Ref<engine::Node> line;
    const engine::Template* linePrefab = nullptr;
    engine::Node* ndGameView = nullptr;
    engine::Node* ndDotView = nullptr;
    engine::Node* ndAimView = nullptr;
    engine::Rect gameRect{};
    EndCallback endCallback;
    float hintStartTime = 0;
    float fixedElpasedTime = 0;
    float lastDotTime = 0;
    bool hasTouch = false;
    float shootStartTime = 0;
    std::vector<PointConfig> dots;
    engine::Vec2 startTouchLocation{};

    // Returns false (and logs) when levelView holds no playable level.
    bool Init(engine::Node* levelView, engine::Node* dotView, engine::Node* aimView, engine::Node* gameView,
              EndCallback end);
    void DrawHintLines(const std::vector<PointConfig>& hintLines);
    void SwitchLose(bool force);
    void TurnToGameLose(engine::Node* obj, bool force);
    void OnGameSuccess();
    void TurnToGameWin();
    void OnMeetObstacle(engine::Vec2 worldPos);
    void OnDestroyBalloon(engine::Node* node);
    bool IsShooted() const { return gameStep == GameStep::Start; }
    void CheckGameOver();
    void Destroy();

    engine::Node* ball() const;
    engine::Vec3 GetVelocity() const;

    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;

private:
    void StartTouch();
    bool TouchBegan(engine::Vec2 screen);
    void TouchMoved(engine::Vec2 screen);
    void TouchEnded();
    void DrawShootAimLine(engine::Vec3 v);
};

}  // namespace vorbel
