#include "game/gameplay/GameComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/PlayEffects.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

GameComponent* GameComponent::Instance = nullptr;

namespace {
constexpr float kResultToCallback = 1.0f;
}  // namespace

void GameComponent::Start() {
    Instance = this;
}

void GameComponent::OnDestroy() {
    // A newer attempt may already have taken over Instance, so only its current holder clears it.
    if (Instance == this) Instance = nullptr;
}

// This only gives up Instance; the component itself stays until RemoveFrom takes it off the node.
void GameComponent::Destroy() {
    if (Instance == this) Instance = nullptr;
}

void GameComponent::RemoveFrom(Node* gameView) {
    if (!gameView) return;
    if (auto* loop = gameView->GetComponent<GameComponent>()) {
        loop->Destroy();
        gameView->RemoveComponent(loop);
    }
    // Counting down keeps the remaining indices valid while children are destroyed, and an empty
    // view ends the loop at once.
    for (size_t i = gameView->childCount(); i-- > 0;)
        if (Node* child = gameView->GetChild(i); child->name() == "StartTag") Node::DestroyImmediate(child);
}

bool GameComponent::Init(Node* levelView, Node* dotView, Node* aimView, Node* gameView, EndCallback end) {
    // Live from Init on, so GameHelper reaches it even before its first frame.
    Instance = this;
    endCallback = std::move(end);
    ndGameView = gameView;
    ndDotView = dotView;
    ndAimView = aimView;
    ShotDef def;
    def.mode = ShotMode::Try;
    def.level = levelView;
    def.gameView = gameView;
    def.dotView = dotView;
    def.aimView = aimView;
    def.owner = node();
    def.listener = this;
    return shot.Begin(def);
}

void GameComponent::DrawHintLines(const std::vector<PointConfig>& hintLines) {
    shot.DrawDots(hintLines);
}

void GameComponent::Update(float dt) {
    shot.Update(dt);
}

void GameComponent::FixedUpdate(float dt) {
    shot.FixedUpdate(dt);
}

void GameComponent::CheckGameOver() {
    shot.CheckGameOver();
}

void GameComponent::SwitchLose(bool force) {
    TurnToGameLose(ball(), force);
    // The mark goes after the loss has been handled. ndStartBall is a reference to the loop's own
    // mark, so resetting it clears the loop's copy too.
    if (Node* mark = ndStartBall.get()) Node::Destroy(mark);
    ndStartBall.reset();
}

void GameComponent::TurnToGameLose(Node* obj, bool force) {
    shot.Lose(obj, force);
}

void GameComponent::OnLost(Node* obj) {
    GameHelper& helper = GameHelper::Instance();
    if (Node* trail = helper.GetTrail()) trail->SetActive(false);
    if (Node* player = helper.GetPlayer()) player->SetActive(false);
    effects::DeathBurst(obj);
    AudioPlayer::Instance().PlayEffectByKey("fail");
    AudioPlayer::Instance().VibrateShort();
    // The callback comes last, so nothing here touches the component if the host removes it in
    // response. A loss hands over no path and a time of zero.
    if (endCallback) endCallback(false, nullptr, 0);
}

void GameComponent::OnGameSuccess() {
    shot.Win();
}

void GameComponent::TurnToGameWin() {
    // During an editor run a win stops here, with neither effects nor a callback.
    if (Progression().Run().editor) return;
    GameHelper& helper = GameHelper::Instance();
    if (Node* trail = helper.GetTrail()) trail->SetActive(false);
    if (Node* fx = helper.GetSuccessEffect()) fx->SetActive(true);
    AudioPlayer::Instance().PlayEffectByKey("firework");
    // The host may remove this component (a new try) while its node lives on.
    engine::Tweens::DelayedCall(node(), kResultToCallback, [this, self = engine::Ref<GameComponent>(this)] {
        if (!self) return;
        if (Node* player = GameHelper::Instance().GetPlayer()) player->SetActive(false);
        // The path still belongs to the loop, so a host that needs it after removing the component
        // must copy it. The time is read now, not at the win: release at 2, win at 5 and callback
        // at 6 give 4 seconds.
        if (endCallback) endCallback(true, &dots, fixedElpasedTime - shootStartTime);
    });
}

}  // namespace vorbel
