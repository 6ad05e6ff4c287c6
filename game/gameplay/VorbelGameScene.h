#pragma once
// The play scene's behaviour: loads one level, lets the player aim and shoot, drives
// the level's moving objects, watches for the end and runs the win and lose sequences.
// Every attempt is one life of the scene: restart, retry and next level reload it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/gameplay/GameStep.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/level/LevelContent.h"

namespace engine {
class Rigidbody2D;
class Template;
}  // namespace engine

namespace vorbel {

class VorbelLevelComponent;
class StartBall;

class VorbelGameScene : public engine::Component {
public:
    static VorbelGameScene* Instance;

    int32_t LINE_LEN = 80;
    float LINE_MULTI = 1;
    float SPRING_MULTI = 1.5f;
    float CHANGE_SPEED_MULTI = 1;
    GameStep gameStep = GameStep::None;
    engine::Vec3 lastDrawPos{};
    VorbelLevelComponent* levelCompo = nullptr;
    engine::Node* ndGameView = nullptr;
    engine::Node* ndDotView = nullptr;
    engine::Node* ndAimView = nullptr;
    engine::Node* ndEditor = nullptr;
    engine::Node* ndRefresh = nullptr;
    engine::Node* ndSetting = nullptr;
    engine::Node* ndSkin = nullptr;
    engine::Node* ndRemember = nullptr;
    engine::Node* ndHint = nullptr;
    engine::Node* ndShield = nullptr;
    engine::Node* ndMagnet = nullptr;
    engine::Node* ndLevels = nullptr;
    engine::Node* ndServerEditor = nullptr;
    engine::Node* ndCreateLevel = nullptr;
    engine::Node* ndDiamonds = nullptr;
    engine::Node* ndLevelTitle = nullptr;
    engine::Node* ndChallengeTitle = nullptr;
    engine::Node* lblChallengeName = nullptr;
    engine::Node* lblChallengeId = nullptr;
    engine::Node* lblLevel = nullptr;
    engine::Node* spSkinReminder = nullptr;
    engine::Node* fps = nullptr;
    engine::Node* ndTrail = nullptr;
    engine::Node* ndPlayer = nullptr;
    engine::Node* ndSuccessEffect = nullptr;
    engine::Node* lblHintTime = nullptr;
    engine::Node* ndLeftTopUI = nullptr;
    engine::Node* ndRightTopUI = nullptr;
    engine::Node* ndRightCenterUI = nullptr;
    bool showedAnim = false;
    // The ball dies with the level; the reference token notices.
    engine::Ref<engine::Rigidbody2D> playerRb;
    engine::Node* ndStartBall = nullptr;
    float elpasedTime = 0;
    std::vector<PointConfig> dots;
    const engine::Template* dotPrefab = nullptr;
    engine::Ref<engine::Node> line;
    const engine::Template* linePrefab = nullptr;
    bool hasTouch = false;
    LevelConfig config;
    engine::Rect gameRect{};
    std::optional<ServerLevelConfig> serverConfig;
    engine::Ref<engine::Node> ndHandGuide;
    float hintStartTime = 0;
    float fixedElpasedTime = 0;
    float lastDotTime = 0;
    bool hasThorn = false;
    int32_t testLevelId = 0;
    engine::Vec2 startTouchLocation{};
    std::vector<engine::Node*> cacheAimDots;

    // --- operations used by other parts of the game
    bool IsShooted() const { return gameStep == GameStep::Start; }
    void OnMeetObstacle(engine::Vec2 worldPos);
    void OnDestroyBalloon(engine::Node* node);
    void TurnToGameLose(engine::Node* obj);
    void OnGameSuccess();
    void TurnToGameWin();
    void CheckGameOver();
    void ShowHint();
    void UseRemember();
    void UseMagnet();
    void DisableMagnet();
    void UseShield();
    void DisableShield();
    bool IsItemInUse(ItemType type);

    // --- aiming
    void StartTouch();
    engine::Vec3 GetVelocity() const;
    void DrawShootAimLine(engine::Vec3 velocity);
    void CreateLine(engine::Vec2 start, engine::Vec2 end);
    void ClearLine();
    static float GetAngle(engine::Vec2 start, engine::Vec2 end);
    void DrawHintLines();
    void DrawDotLocal(engine::Vec3 localPosition);
    void DrawDot(engine::Vec3 worldPosition);
    void DrawAimWorld(engine::Vec3 worldPosition, float scale);
    void RemoveDotView();
    void RemoveAimView();
    void DrawLastStartBall();
    void ShowStartAnim();
    void ShowPause();

    // --- button handlers
    void OnRefreshClicked();
    void OnSettingClicked();
    void OnEditorClicked();
    void OnLevelClicked();
    void OnSkinClicked();
    void OnPauseClicked() { ShowPause(); }
    void OnHomeClicked();
    void OnSaveClicked();
    void OnNextClicked();
    void OnAddTimeClicked();
    void OnSubTimeClicked();

    engine::Node* ball() const;
    StartBall* startBall() const;
    // True when the level could not be built and the scene is leaving.
    bool failedToLoad() const { return failedToLoad_; }

    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;

private:
    void ChooseLevel();
    bool SetupUI();
    engine::Node* BuildLevelNode();
    void LeaveWithNotice(const std::string& why);
    bool TouchBegan(engine::Vec2 screen);
    void TouchMoved(engine::Vec2 screen);
    void TouchEnded();
    void RecordPath();
    void ShowWinDialog(bool hasReward);
    void ShowFailDialog();
    void ReloadAfterRestart();
    static void ReloadAfterRestartStatic();
    void RefreshHintTimeLabel();
    void SetActive(engine::Node* n, bool on);

    bool failedToLoad_ = false;
};

}  // namespace vorbel
