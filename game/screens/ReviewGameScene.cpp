/*
 * Lets a moderator play a submitted level and then approve, recommend, delete or skip it. Start
 * copies the current level from ReviewMan and parses it; Play builds it, StartTry attaches the
 * game after a short delay, and a lost try leads back to Play. Deciding or skipping goes through
 * GoNext, which loads this same scene again for the next level. The counter tries_ ties the
 * delayed calls to one attempt, so a call left over from an earlier attempt does nothing.
 */
#include "game/screens/ReviewGameScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/time/Tween.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/LevelGenerater.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"
#include "game/online/HttpMan.h"
#include "game/online/ReviewMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {

using engine::Node;

// Set in Start and cleared in OnDestroy, so it is null while no review scene is running.
ReviewGameScene* ReviewGameScene::Instance = nullptr;

namespace {

constexpr float kTryDelay = 0.1f;
// A lost try shows its burst for a moment before the level is built again.
constexpr float kRestartDelay = 0.6f;
constexpr const char* kNoKey = "moderator key required";

// Accepts null so that a template may leave out an optional node without each caller having to
// check.
void SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

void LoadScene(const char* name) {
    engine::Engine::Get().scenes().LoadScene(name);
}

}  // namespace

void ReviewGameScene::Start() {
    Instance = this;
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);
    // The host gets functions that read the members when called, not the nodes themselves. They
    // capture this, so OnDestroy has to clear them before the scene object goes.
    GameHelper::ReviewHost() = {[this] { return ndPlayer; }, [this] { return ndTrail; },
                                [this] { return ndSuccessEffect; }};
    // Taken as a copy, so the buttons keep acting on the level shown here even after ReviewMan has
    // moved on.
    if (const ServerLevelConfig* current = ReviewMan::Instance().GetCurrentLevelConfig())
        serverConfig = *current;
    if (!serverConfig) {
        NoticeComponent::CreateAndPopYes(kCompleted, [] { LoadScene(kListScene); });
        return;
    }
    if (lblLevelId) lblLevelId->SetText("LV:" + std::to_string(serverConfig->_id));
    if (lblName) lblName->SetText(serverConfig->playerName);
    storageData = ParseLevelContent(serverConfig->content);
    // serverConfig stays set when the content cannot be parsed, so the moderator can still delete
    // or skip a level that does not play.
    if (!storageData) {
        engine::Log::Error("ReviewGameScene: level " + std::to_string(serverConfig->_id) + " cannot be read");
        SetState("This level cannot be played.");
        return;
    }
    Play();
}

void ReviewGameScene::OnDestroy() {
    // The next review scene may already have started and put itself in Instance; clearing without
    // this check would then wipe the new scene's pointer and host.
    if (Instance == this) {
        Instance = nullptr;
        GameHelper::ReviewHost() = {};
    }
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
}

void ReviewGameScene::ClearLevel() {
    // The game goes before the level nodes it was given in Init, and gameComp_ is nulled so that
    // it does not point at a removed component.
    GameComponent::RemoveFrom(ndGameView);
    gameComp_ = nullptr;
    if (ndLevel) {
        // Counts down because destroying a child shortens the list: three children are visited as
        // 2, 1, 0. With none, the test fails at once and the body never runs.
        for (size_t i = ndLevel->childCount(); i-- > 0;) Node::DestroyImmediate(ndLevel->GetChild(i));
        // This component sits on ndLevel itself, so destroying the children does not remove it.
        if (auto* level = ndLevel->GetComponent<VorbelLevelComponent>()) ndLevel->RemoveComponent(level);
    }
    for (Node* layer : {ndDotView, ndAimview})
        if (layer)
            for (size_t i = layer->childCount(); i-- > 0;) Node::DestroyImmediate(layer->GetChild(i));
}

void ReviewGameScene::Play() {
    if (!ndLevel || !ndGameView || !storageData) return;
    // Play serves both the first try and every restart, so whatever an earlier try left behind is
    // removed before building.
    ClearLevel();
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);
    Node* start = nullptr;
    if (!LevelGenerater::Instance().GetLevel(&storageData->elements, ndLevel, LevelGeneratorType::Playable,
                                             start)) {
        SetState("This level cannot be played.");
        return;
    }
    SetState("Shoot to try the level");
    // The callback keeps the number of its own attempt. If this is attempt 1 and GoNext raises
    // tries_ to 2 before the delay ends, 1 no longer matches and StartTry is not run.
    const int attempt = ++tries_;
    engine::Tweens::DelayedCall(node(), kTryDelay, [this, attempt] {
        if (attempt == tries_) StartTry();
    });
}

void ReviewGameScene::StartTry() {
    gameComp_ = ndGameView->AddComponent<GameComponent>();
    // The game may report its result after this scene is gone, so the callback checks the node
    // reference before it touches this.
    engine::Ref<Node> self(node());
    const bool ok = gameComp_->Init(ndLevel, ndDotView, ndAimview, ndGameView,
                                    [this, self](bool success, const std::vector<PointConfig>*, float) {
                                        if (self) OnTryEnded(success);
                                    });
    if (!ok) {
        SetState("This level cannot be played.");
        return;
    }
    // Hints are optional in the level data, and they are drawn only once Init has succeeded.
    if (storageData->hints) gameComp_->DrawHintLines(*storageData->hints);
}

void ReviewGameScene::OnTryEnded(bool success) {
    // A win schedules nothing: the level stays as it is until the moderator presses a button.
    if (success) {
        SetState("Won: approve, recommend or delete");
        return;
    }
    SetState("Lost: the level starts again");
    // Not from inside the try's own callback: the try is removed with the level.
    const int attempt = tries_;
    // The counter is not raised here, because Play does that. If attempt 3 is lost, the call waits
    // with 3, and Play then starts attempt 4.
    engine::Tweens::DelayedCall(node(), kRestartDelay, [this, attempt] {
        if (attempt == tries_) Play();
    });
}

void ReviewGameScene::SetState(const char* text) {
    if (lblState) lblState->SetText(text);
}

// More than a test: without a key it also opens a notice, so callers just return on false.
bool ReviewGameScene::HasKey() {
    if (HttpMan::Instance().HasModeratorKey()) return true;
    NoticeComponent::CreateAndPopYes(kNoKey, nullptr);
    return false;
}

void ReviewGameScene::OnDeleteClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!serverConfig || !HasKey()) return;
    // The level is marked before the request goes out, and GoNext follows without waiting. With a
    // null callback, this scene does not learn how the request ended.
    ReviewMan::Instance().MarkDecided(serverConfig->_id);
    HttpMan::Instance().ReviewLevel(serverConfig->_id, false, true, nullptr);
    GoNext();
}

void ReviewGameScene::OnApprovedClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!serverConfig || !HasKey()) return;
    ReviewMan::Instance().MarkDecided(serverConfig->_id);
    // The two flags are the reverse of those in OnDeleteClicked: true, false approves, and false,
    // true deletes.
    HttpMan::Instance().ReviewLevel(serverConfig->_id, true, false, nullptr);
    GoNext();
}

void ReviewGameScene::OnRecommendClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!serverConfig || !HasKey()) return;
    ReviewMan::Instance().MarkDecided(serverConfig->_id);
    // Recommending is a request of its own; ReviewLevel is not called as well.
    HttpMan::Instance().RecommendLevel(serverConfig->_id, nullptr);
    GoNext();
}

void ReviewGameScene::OnNextClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Skipping needs no key and does not mark the level as decided.
    GoNext();
}

void ReviewGameScene::OnHomeClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    LoadScene(kListScene);
}

void ReviewGameScene::GoNext() {
    ++tries_;  // a pending start or restart belongs to this level
    ReviewMan& review = ReviewMan::Instance();
    // Has to come before the check below, which asks whether there is a level at the new position.
    review.EnterNextLevel();
    if (review.GetCurrentLevelConfig()) {
        review.CheckAndLoadNext();
        // Loading the scene again gives the next level a fresh Start, so no field has to be reset
        // by hand.
        LoadScene(kSelf);
        return;
    }
    // With no level left, the notice opens over the current one and its button leads back to the
    // list.
    NoticeComponent::CreateAndPopYes(kCompleted, [] { LoadScene(kListScene); });
}

}  // namespace vorbel
