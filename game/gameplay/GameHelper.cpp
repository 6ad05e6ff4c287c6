#include "game/gameplay/GameHelper.h"
#include "game/progression/GameMan.h"

#include "engine/core/Log.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/gameplay/VorbelLevelComponent.h"

namespace vorbel {

namespace {
constexpr float kTrySpringMulti = 1.5f;
constexpr float kTryChangeSpeedMulti = 1;
}  // namespace

bool GameHelper::IsShooted() {
    if (VorbelGameScene::Instance) return VorbelGameScene::Instance->IsShooted();
    if (GameComponent::Instance) return GameComponent::Instance->IsShooted();
    return false;
}

void GameHelper::OnMeetObstacle(engine::Vec2 worldPos) {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->OnMeetObstacle(worldPos);
    if (GameComponent::Instance) GameComponent::Instance->OnMeetObstacle(worldPos);
}

void GameHelper::OnDestroyBalloon(engine::Node* balloon) {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->OnDestroyBalloon(balloon);
    if (GameComponent::Instance) GameComponent::Instance->OnDestroyBalloon(balloon);
}

void GameHelper::OnGameFailed(engine::Node* ball) {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->TurnToGameLose(ball);
    if (GameComponent::Instance) GameComponent::Instance->TurnToGameLose(ball, false);
}

void GameHelper::OnGameSuccess() {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->OnGameSuccess();
    if (GameComponent::Instance) GameComponent::Instance->OnGameSuccess();
}

float GameHelper::GetSprintMulti() {
    if (VorbelGameScene::Instance) return VorbelGameScene::Instance->SPRING_MULTI;
    return kTrySpringMulti;
}

float GameHelper::GetChangeSpeedMulti() {
    if (VorbelGameScene::Instance) return VorbelGameScene::Instance->CHANGE_SPEED_MULTI;
    return kTryChangeSpeedMulti;
}

void GameHelper::ShowHint() {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->ShowHint();
}
void GameHelper::UseRemember() {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->UseRemember();
}
void GameHelper::UseMagnet() {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->UseMagnet();
}
void GameHelper::UseShield() {
    if (VorbelGameScene::Instance) VorbelGameScene::Instance->UseShield();
}

int GameHelper::GetLevelId() {
    const auto& lc = GameMan::Instance().levelConfig;
    return lc ? lc->id : 0;
}

GameHelper::DisplayHost& GameHelper::EditorHost() {
    static DisplayHost host;
    return host;
}

GameHelper::DisplayHost& GameHelper::ReviewHost() {
    static DisplayHost host;
    return host;
}

engine::Node* GameHelper::GetPlayer() {
    if (VorbelGameScene::Instance) return VorbelGameScene::Instance->ndPlayer;
    if (EditorHost().player) return EditorHost().player();
    if (ReviewHost().player) return ReviewHost().player();
    engine::Log::Error("ndPlayer is null");
    return nullptr;
}

engine::Node* GameHelper::GetTrail() {
    if (VorbelGameScene::Instance) return VorbelGameScene::Instance->ndTrail;
    if (EditorHost().trail) return EditorHost().trail();
    if (ReviewHost().trail) return ReviewHost().trail();
    engine::Log::Error("ndTrail is null");
    return nullptr;
}

engine::Node* GameHelper::GetSuccessEffect() {
    if (EditorHost().successEffect) return EditorHost().successEffect();
    return nullptr;
}

}  // namespace vorbel
