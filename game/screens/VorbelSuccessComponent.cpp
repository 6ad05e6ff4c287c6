/*
 * Runs the win dialog from its reward to the next level. A claim, plain or multiplied by a video,
 * flies diamonds through ShowClaimAnim, then goes to AfterClaim for a skin offer, AfterGetSkin for
 * a box on some levels, and CloseAndEnterNext. Replays and challenges skip the claim and go on
 * through OnNextWithoutClaimClicked. isClaiming is shared by these ways out, so only one can be
 * under way. Steps that wait for a video, a flight or another dialog hold a reference to the node
 * and stop if it is gone.
 */
#include "game/screens/VorbelSuccessComponent.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/BoxComponent.h"
#include "game/screens/VorbelMultiAnim.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/EffectMan.h"

namespace vorbel {

namespace {

// A vote button's two looks: "Show" (pressed: coloured, with a pop) and "Idle" (grey).
void SetVoteLook(engine::Node* button, bool shown) {
    if (!button) return;
    if (engine::Node* on = button->Find("On")) on->SetActive(shown);
    if (engine::Node* off = button->Find("Off")) off->SetActive(!shown);
    // Ends a pop still running from an earlier press, which would otherwise go on changing the
    // scale set below.
    engine::Tweens::KillOwnedBy(button);
    if (!shown) {
        button->SetLocalScale(1.0f);
        return;
    }
    button->SetLocalScale(0.8f);
    // The pop goes from 0.8 up to 1.15 in 0.12 s, then settles at 1 in another 0.1 s.
    engine::Tweens::Scale(button, {1.15f, 1.15f, 1}, 0.12f).OnComplete([button] {
        engine::Tweens::Scale(button, {1, 1, 1}, 0.1f);
    });
}

void OpenLobby() {
    // When the challenge side reports that it opened no lobby, the player lands in the built-in
    // level select instead.
    if (!Challenge().OpenLobby()) engine::Engine::Get().scenes().LoadScene("Vorbel_LevelScene");
}

}  // namespace

VorbelSuccessComponent* VorbelSuccessComponent::CreateAndPop(int levelId, bool hasReward, bool isChallenge,
                                                             int count, std::function<void()> c) {
    auto* dialog = CreateFromTemplate<VorbelSuccessComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(levelId, hasReward, isChallenge, count, std::move(c));
    dialog->Popup();
    return dialog;
}

void VorbelSuccessComponent::InitWith(int id, bool reward, bool challenge, int count,
                                      std::function<void()> c) {
    awardCount = count;
    levelId = id;
    callback = std::move(c);
    hasReward = reward;
    isChallenge = challenge;
    // Looked up before RefreshVideoAmount below, which reads the multiplier through it.
    multiAnimComp = multiAnim ? multiAnim->GetComponent<VorbelMultiAnim>() : nullptr;
    if (lblReward) lblReward->SetText("+" + std::to_string(count));
    RefreshVideoAmount();
    for (engine::Node* layout : {ndNormal, ndReplay, ndChallenge})
        if (layout) layout->SetActive(false);
    // Exactly one layout is chosen, and a challenge wins over a reward: with both flags set,
    // ndChallenge is shown.
    engine::Node* shown = isChallenge ? ndChallenge : (hasReward ? ndNormal : ndReplay);
    if (shown) shown->SetActive(true);
    SetVoteLook(ndLike, false);
    SetVoteLook(ndUnlike, false);
    Ads().ShowBannerAd("top");
}

int32_t VorbelSuccessComponent::GetMultiClaim() const {
    // The zone index, 0 to 2, picks the multiplier from the table. A dialog without an indicator
    // uses entry 0, the one for the centre zone.
    const int index = multiAnimComp ? multiAnimComp->GetPercentIndex() : 0;
    return Constant::MultiClaimIndex[static_cast<size_t>(index)];
}

void VorbelSuccessComponent::RefreshVideoAmount() {
    const int32_t amount = awardCount * GetMultiClaim();
    // Without a label the remembered amount stays untouched, so it only ever holds an amount that
    // was really displayed.
    if (amount == shownVideoAmount_ || !lblWatchAdsDiamondsText) return;
    shownVideoAmount_ = amount;
    lblWatchAdsDiamondsText->SetText("+" + std::to_string(amount));
}

void VorbelSuccessComponent::Update(float) {
    // The amount follows the indicator; the text changes only when the zone does.
    RefreshVideoAmount();
}

void VorbelSuccessComponent::OnNextClicked() {
    if (isClaiming) return;
    // Not cleared again on this path, so the plain reward can be claimed once per dialog and the
    // back key does nothing meanwhile.
    isClaiming = true;
    AudioPlayer::Instance().PlayEffectByKey("button");
    ShowClaimAnim(lblReward ? lblReward->node() : node(), awardCount, [this] { AfterClaim(); });
}

void VorbelSuccessComponent::WatchAdsClaimClicked() {
    if (isClaiming) return;
    isClaiming = true;
    AudioPlayer::Instance().PlayEffectByKey("button");
    // The indicator must stop before the multiplier is read, so that the zone the player sees is
    // the zone that pays. The value is captured as m and does not depend on the indicator while
    // the video runs.
    if (multiAnimComp) multiAnimComp->Stop();
    const int32_t m = GetMultiClaim();
    engine::Ref<engine::Node> self(node());
    StoreMan::Instance().CheckAndShowRewardVideo("multi_claim", [this, self, m](bool watched) {
        if (!self) return;
        if (!watched) {
            isClaiming = false;  // the indicator stays where it stopped
            return;
        }
        // The multiplied part is owed from now on, with the plain reward owed since the win.
        PlayerMan::Instance().OweReward(ItemType::DIAMOND, (m - 1) * awardCount);
        // The flight pays the whole amount, not just the extra. With a reward of 10 and a
        // multiplier of 3, the line above adds 20 to what is owed and this pays 30.
        ShowClaimAnim(lblWatchAdsDiamondsText ? lblWatchAdsDiamondsText->node() : node(), m * awardCount,
                      [this] { AfterClaim(); });
    });
}

void VorbelSuccessComponent::ShowClaimAnim(engine::Node* start, int32_t rewardDiamonds,
                                           std::function<void()> endAction) {
    engine::Ref<engine::Node> self(node());
    // Captures only the amount and not the dialog, so the diamonds are paid even if the dialog is
    // destroyed during the flight; finish, which needs the dialog, checks for it.
    auto pay = [rewardDiamonds] { PlayerMan::Instance().PayReward(ItemType::DIAMOND, rewardDiamonds); };
    auto finish = [this, self, endAction = std::move(endAction)] {
        if (!self) return;
        engine::Tweens::DelayedCall(node(), kAfterFlight, endAction);
    };
    const engine::Template* coin = engine::TemplateLibrary::Get().Load(kDiamondTemplate);
    if (!coin || !start || !endEffect) {
        // No flight to show: the reward is still paid, and the chain goes on.
        pay();
        finish();
        return;
    }
    // The effect reports twice over: 0 pays the reward, 1 starts the kAfterFlight pause before the
    // next step.
    EffectMan::Instance().Play(0, coin, start->position(), endEffect->position(), kFlyingDiamonds,
                               [pay, finish](int which) {
                                   if (which == 0) pay();
                                   if (which == 1) finish();
                               });
}

void VorbelSuccessComponent::AfterClaim() {
    Ads().RemoveBannerAd("top");
    engine::Ref<engine::Node> self(node());
    // The return value decides who continues the chain: when a skin is offered its callback does,
    // otherwise the line after does so at once.
    const bool offered = GameMan::Instance().ShowNewSkin(levelId, [this, self] {
        if (self) AfterGetSkin();
    });
    if (!offered) AfterGetSkin();
}

void VorbelSuccessComponent::AfterGetSkin() {
    // Rewarded wins on levels 5, 10, 15 and so on bring a box; level 7, or a win without reward,
    // goes straight on. If the box dialog cannot be made, the chain also falls through to the next
    // level.
    if (levelId % 5 == 0 && hasReward) {
        engine::Ref<engine::Node> self(node());
        if (BoxComponent::CreateAndPop([this, self] {
                if (self) AfterGetBox();
            }))
            return;
    }
    CloseAndEnterNext();
}

void VorbelSuccessComponent::CloseAndEnterNext() {
    // Moved out and cleared first, so the callback runs at most once and does not live in a dialog
    // it may destroy.
    std::function<void()> next = std::move(callback);
    callback = nullptr;
    engine::Ref<engine::Node> self(node());
    if (next) next();
    // The callback may already have removed this dialog, so it is closed only if its node still
    // exists.
    if (self) DialogManager::Instance().Close(self.get());
}

void VorbelSuccessComponent::OnNextWithoutClaimClicked() {
    if (isClaiming) return;
    isClaiming = true;
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isChallenge) {
        if (!Challenge().HasNextChallenge()) {
            // With no further challenge the stored callback is not run. Nothing of this dialog is
            // used after Close; OpenLobby is a free function.
            Close();
            OpenLobby();
            return;
        }
        Analytics().TrackEvent("EnterChallenge", {{"place", "next"}}, false);
    }
    CloseAndEnterNext();
}

// liked and unliked only steer the look of the buttons, so the player can switch between them,
// while PlayerMan remembers that a vote was sent.
void VorbelSuccessComponent::LikeClicked() {
    if (liked) return;
    liked = true;
    unliked = false;
    AudioPlayer::Instance().PlayEffectByKey("like");
    SetVoteLook(ndLike, true);
    SetVoteLook(ndUnlike, false);
    PlayerMan& pm = PlayerMan::Instance();
    if (pm.IsLiked(levelId)) return;  // only the first vote reaches the service
    pm.SetLiked(levelId);
    LevelService().FeedBackLevel(levelId, true);
}

void VorbelSuccessComponent::UnLikeClicked() {
    if (unliked) return;
    unliked = true;
    liked = false;
    AudioPlayer::Instance().PlayEffectByKey("unlike");
    SetVoteLook(ndLike, false);
    SetVoteLook(ndUnlike, true);
    PlayerMan& pm = PlayerMan::Instance();
    // SetLiked is called for both kinds of vote, so this is true after a like as well: a like
    // followed by an unlike changes the buttons but sends only the like.
    if (pm.IsLiked(levelId)) return;
    pm.SetLiked(levelId);
    LevelService().FeedBackLevel(levelId, false);
}

void VorbelSuccessComponent::LobbyClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    OpenLobby();
}

void VorbelSuccessComponent::OnCloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

// The back key acts as the button of the layout shown: the plain claim for a rewarded win,
// otherwise going on without one. During a claim it is ignored, so the chain is not cut short.
void VorbelSuccessComponent::OnBack() {
    if (isClaiming) return;
    if (!isChallenge && hasReward)
        OnNextClicked();
    else
        OnNextWithoutClaimClicked();
}

void VorbelSuccessComponent::OnDestroy() {
    // Covers the ways out that do not pass through AfterClaim, such as replays, challenges and the
    // close button.
    Ads().RemoveBannerAd("top");
}

}  // namespace vorbel
