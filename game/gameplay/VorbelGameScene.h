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
#include "game/core/ItemType.h"
#include "game/core/LevelRecords.h"
#include "game/core/ServerLevelConfig.h"
#include "game/gameplay/GameStep.h"
#include "game/gameplay/ShotLoop.h"
#include "game/level/LevelContent.h"

namespace engine {
class Rigidbody2D;
class Template;
}  // namespace engine

namespace vorbel {

// Used below only through pointers and references to them, so a declaration is enough; code that
// calls members through those names must include the full headers.
class VorbelLevelComponent;
class StartBall;

class VorbelGameScene : public engine::Component, private ShotListener {
public:
    static VorbelGameScene* Instance;

    // The attempt; the names below show its state to the scene's callers.
    ShotLoop shot;
    // Members are initialised in declaration order and these references bind to parts of shot, so
    // shot must stay above them. They hold no state of their own, and having them leaves the class
    // without an implicit assignment operator.
    GameStep& gameStep = shot.step;
    // Const references: callers see later changes to the loop's tunables but cannot set them
    // through these names.
    const float& LINE_LEN = shot.tunables.LINE_LEN;
    const float& LINE_MULTI = shot.tunables.LINE_MULTI;
    // Refers to the pointer itself, so replacing the level through either name replaces it for
    // both.
    VorbelLevelComponent*& levelCompo = shot.levelCompo;
    engine::Ref<engine::Rigidbody2D>& playerRb = shot.playerRb;
    engine::Ref<engine::Node>& ndStartBall = shot.mark;
    std::vector<PointConfig>& dots = shot.dots;
    float& elpasedTime = shot.elapsed;

    // Plain pointers start null and are not cleared when their node is destroyed, so code that may
    // run before they are set needs a check.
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
    LevelConfig config;
    std::optional<ServerLevelConfig> serverConfig;
    // Unlike the plain pointers above, a Ref reads as empty once its node is gone, so it can be
    // tested before use.
    engine::Ref<engine::Node> ndHandGuide;
    bool hasThorn = false;
    int32_t testLevelId = 0;

    // --- operations used by other parts of the game
    bool IsShooted() const { return gameStep == GameStep::Start; }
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
    engine::Vec3 GetVelocity() const { return shot.GetVelocity(); }
    void DrawHintLines();
    void DrawLastStartBall();
    void ShowStartAnim();
    void ShowPause();

    // --- button handlers
    void OnRefreshClicked();
    void OnSettingClicked();
    void OnEditorClicked();
    void OnLevelClicked();
    void OnSkinClicked();
    void OnPauseClicked();
    void OnHomeClicked();
    void OnSaveClicked();
    void OnNextClicked();
    void OnAddTimeClicked();
    void OnSubTimeClicked();

    engine::Node* ball() const { return shot.ball(); }
    StartBall* startBall() const { return shot.startBall(); }
    // Puts the level back as built for another attempt without reloading the scene: the
    // level, the loop, the dots and the items are new, the interface stays. For headless
    // attempts in a row (the solver); false when the level cannot be built again.
    bool RestartInPlace();
    // True when the level could not be built and the scene is leaving.
    bool failedToLoad() const { return failedToLoad_; }

    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;

private:
    void ChooseLevel();
    bool SetupUI();
    bool BuildAttempt();
    engine::Node* BuildLevelNode();
    void LeaveWithNotice(const std::string& why);
    // ShotListener
    void OnAimBegan() override { ShowStartAnim(); }
    void OnLastBalloon() override;
    void OnWon() override { TurnToGameWin(); }
    void OnLost(engine::Node* ball) override;
    void OnItem(ItemType item) override;
    // The last balloon has popped and the win is on its way to being recorded.
    bool WinPending() const;
    void ShowWinDialog(bool hasReward);
    void ShowFailDialog();
    void ReloadAfterRestart();
    static void ReloadAfterRestartStatic();
    void RefreshHintTimeLabel();
    void SetActive(engine::Node* n, bool on);

    bool failedToLoad_ = false;
};

}  // namespace vorbel
