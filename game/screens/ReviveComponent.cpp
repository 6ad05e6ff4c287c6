/*
 * Runs a countdown that ends in one yes-or-no answer. Update drains time and closes the dialog
 * below zero, while a fully watched video sets revived first; both, like the buttons, end in
 * Close, which hands the answer over.
 */
#include "game/screens/ReviveComponent.h"

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ports/AdsPort.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

ReviveComponent* ReviveComponent::CreateAndPop(std::function<void(bool)> reviveCallback) {
    auto* dialog = CreateFromTemplate<ReviveComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(std::move(reviveCallback));
    dialog->Popup();
    return dialog;
}

void ReviveComponent::InitWith(std::function<void(bool)> callback) {
    reviveCallback = std::move(callback);
    time = startTime;
    ShowTime();
}

void ReviveComponent::ShowTime() {
    // The label changes once a second; the text is rebuilt only then.
    const int seconds = static_cast<int>(time);
    // The cast cuts the fraction off: 3.9 shows "3". shownSeconds_ starts at -1, so the first call
    // writes the label.
    if (countDownText && seconds != shownSeconds_) countDownText->SetText(std::to_string(seconds));
    shownSeconds_ = seconds;
    if (progress) progress->SetFillAmount(startTime > 0 ? time / startTime : 0);
}

void ReviveComponent::Update(float dt) {
    if (stopped) return;
    time -= dt;
    ShowTime();
    if (time < 0) {
        stopped = true;
        Close();
    }
}

void ReviveComponent::ContinueClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!Ads().RewardVideoReady()) return;
    // Halts Update's countdown so that the dialog cannot time out while the video plays.
    stopped = true;
    engine::Ref<engine::Node> self(node());
    Ads().ShowRewardVideo("revive", [this, self](bool watched) {
        if (!watched || !self) return;
        revived = true;
        Close();
    });
}

void ReviveComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void ReviveComponent::Close() {
    // Callback and result are taken into locals because Dialog::Close may destroy this component.
    // Clearing the member first means a second Close finds nothing to call, so the caller hears
    // one answer.
    std::function<void(bool)> callback = std::move(reviveCallback);
    reviveCallback = nullptr;
    const bool result = revived;
    Dialog::Close();
    if (callback) callback(result);
}

}  // namespace vorbel
