/*
 * Registers the gameplay components by name with the engine's ComponentRegistry. Each Register
 * call takes a type and its string; the chained Field calls tie strings to public members, and the
 * Handler calls tie strings to member functions. The chain continues on what Register returns, so
 * each Field belongs to the Register call that starts its statement.
 */
#include "game/gameplay/RegisterGameplay.h"

#include "engine/scene/Template.h"
#include "game/gameplay/AntiGravity.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/MagnetTrigger.h"
#include "game/gameplay/PosFlow.h"
#include "game/gameplay/Recolour.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/gameplay/VorbelLevelComponent.h"

namespace vorbel {

// A component, field or handler added to a class also needs a line here before the registry knows
// it by name. A misspelt string still compiles, as the compiler checks only the type and the
// member pointer.
void RegisterGameplayComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<StartBall>("StartBall").Field("shieldObj", &StartBall::shieldObj);
    r.Register<RotateBall>("RotateBall").Field("rotationSpeed", &RotateBall::rotationSpeed);
    r.Register<HalfTrigger>("HalfTrigger");
    r.Register<AntiGravity>("AntiGravity")
        .Field("gravityScale", &AntiGravity::gravityScale)
        .Field("MoveSpeed", &AntiGravity::MoveSpeed);
    r.Register<DotsParam>("DotsParam").Field("speed", &DotsParam::speed).Field("maxY", &DotsParam::maxY);
    r.Register<MagnetTrigger>("MagnetTrigger");
    // Only offset is listed; target has to be set in code, and Start overwrites offset when a
    // target is present.
    r.Register<PosFlow>("PosFlow").Field("offset", &PosFlow::offset);
    // flowed isn't listed, so it starts as false and the camera stays put until code calls
    // StartFlow, which also replaces offset when there is a target.
    r.Register<CameraFlow>("CameraFlow")
        .Field("target", &CameraFlow::target)
        .Field("offset", &CameraFlow::offset);
    r.Register<Balloon>("Balloon").Field("balloon", &Balloon::balloon);
    r.Register<VorbelLevelComponent>("VorbelLevelComponent");
    r.Register<EnemyLeftAndRight>("EnemyLeftAndRight")
        .Field("speed", &EnemyLeftAndRight::speed)
        .Field("leftOffsetX", &EnemyLeftAndRight::leftOffsetX)
        .Field("rightOffsetX", &EnemyLeftAndRight::rightOffsetX);
    // LevelGenerater also adds this component in code and sets the same two fields itself.
    r.Register<EnemyMove>("EnemyMove")
        .Field("speed", &EnemyMove::speed)
        .Field("maxOffset", &EnemyMove::maxOffset);
    r.Register<EnemyRotation>("EnemyRotation").Field("rotationSpeed", &EnemyRotation::rotationSpeed);
    r.Register<EnemyUpAndDown>("EnemyUpAndDown")
        .Field("speed", &EnemyUpAndDown::speed)
        .Field("maxY", &EnemyUpAndDown::maxY);
    // The bases RecolourBehaviour and UpdatePieceSprite aren't listed because they are abstract:
    // they have pure virtual functions and can't be created.
    r.Register<UpdateBallSkin>("UpdateBallSkin");
    r.Register<UpdateBallSkinTrail>("UpdateBallSkinTrail");
    // These three share UpdatePieceSprite's Apply and differ only in the prefix.
    r.Register<UpdateSpeedUpColor>("UpdateSpeedUpColor");
    r.Register<UpdateSpringColor>("UpdateSpringColor");
    r.Register<UpdateThornColor>("UpdateThornColor");
    r.Register<UpdateWallColor>("UpdateWallColor");
    r.Register<DarkMode>("DarkMode");
    // The colour that light mode returns to; white if nothing sets it.
    r.Register<DarkModeFont>("DarkModeFont").Field("originalColor", &DarkModeFont::originalColor);
    r.Register<Dot>("Dot");
    r.Register<GameComponent>("GameComponent");

    using S = VorbelGameScene;
    // Each Handler passes a pointer to a member function, so the scene's click functions must keep
    // a signature that Handler accepts.
    r.Register<S>("VorbelGameScene")
        .Field("ndGameView", &S::ndGameView)
        .Field("ndDotView", &S::ndDotView)
        .Field("ndAimView", &S::ndAimView)
        .Field("ndEditor", &S::ndEditor)
        .Field("ndRefresh", &S::ndRefresh)
        .Field("ndSetting", &S::ndSetting)
        .Field("ndSkin", &S::ndSkin)
        .Field("ndRemember", &S::ndRemember)
        .Field("ndHint", &S::ndHint)
        .Field("ndShield", &S::ndShield)
        .Field("ndMagnet", &S::ndMagnet)
        .Field("ndLevels", &S::ndLevels)
        .Field("ndServerEditor", &S::ndServerEditor)
        .Field("ndCreateLevel", &S::ndCreateLevel)
        .Field("ndDiamonds", &S::ndDiamonds)
        .Field("ndLevelTitle", &S::ndLevelTitle)
        .Field("ndChallengeTitle", &S::ndChallengeTitle)
        .Field("lblChallengeName", &S::lblChallengeName)
        .Field("lblChallengeId", &S::lblChallengeId)
        .Field("lblLevel", &S::lblLevel)
        .Field("spSkinReminder", &S::spSkinReminder)
        .Field("fps", &S::fps)
        .Field("ndTrail", &S::ndTrail)
        .Field("ndPlayer", &S::ndPlayer)
        .Field("ndSuccessEffect", &S::ndSuccessEffect)
        .Field("lblHintTime", &S::lblHintTime)
        .Field("ndLeftTopUI", &S::ndLeftTopUI)
        .Field("ndRightTopUI", &S::ndRightTopUI)
        .Field("ndRightCenterUI", &S::ndRightCenterUI)
        .Field("testLevelId", &S::testLevelId)
        .Handler("OnRefreshClicked", &S::OnRefreshClicked)
        .Handler("OnSettingClicked", &S::OnSettingClicked)
        .Handler("OnEditorClicked", &S::OnEditorClicked)
        .Handler("OnLevelClicked", &S::OnLevelClicked)
        .Handler("OnSkinClicked", &S::OnSkinClicked)
        .Handler("OnPauseClicked", &S::OnPauseClicked)
        .Handler("OnHomeClicked", &S::OnHomeClicked)
        .Handler("OnSaveClicked", &S::OnSaveClicked)
        .Handler("OnNextClicked", &S::OnNextClicked)
        .Handler("OnAddTimeClicked", &S::OnAddTimeClicked)
        .Handler("OnSubTimeClicked", &S::OnSubTimeClicked);
}

}  // namespace vorbel
