#include "game/screens/VorbelSuccessComponent.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/data/PlayerMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"

namespace vorbel {

VorbelSuccessComponent* VorbelSuccessComponent::CreateAndPop(int levelId, bool hasReward, bool isChallenge,
                                                             int count, std::function<void()> c) {
    auto* dialog = CreateFromTemplate<VorbelSuccessComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(levelId, hasReward, isChallenge, count, std::move(c));
    dialog->Popup();
    return dialog;
}

void VorbelSuccessComponent::InitWith(int id, bool reward, bool /*isChallenge*/, int count,
                                      std::function<void()> c) {
    awardCount = count;
    levelId = id;
    callback = std::move(c);
    hasReward = reward;
    if (lblReward) lblReward->SetText("+" + std::to_string(count));
    if (ndReward) ndReward->SetActive(hasReward);
}

void VorbelSuccessComponent::OnNextClicked() {
    if (isClaiming) return;
    isClaiming = true;
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (hasReward) PlayerMan::Instance().AddDiamonds(awardCount, "pass", "none", 0, true);
    CloseAndEnterNext();
}

void VorbelSuccessComponent::CloseAndEnterNext() {
    std::function<void()> next = std::move(callback);
    engine::Ref<engine::Node> self(node());
    if (next) next();
    if (self) DialogManager::Instance().Close(self.get());
}

}  // namespace vorbel
