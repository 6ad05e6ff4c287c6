/*
 * Sends the moderators' maintenance requests without waiting for an outcome. Each button goes
 * through Ready, which plays the click and checks the key, then calls HttpMan and reports through
 * Sent. No callback is passed along, so the label means that a request was issued, not that it
 * succeeded.
 */
#include "game/screens/ReviewToolsScene.h"

#include <string>

#include "engine/render/Text.h"
#include "game/online/HttpMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {

void ReviewToolsScene::Start() {
    if (ndNoKey) ndNoKey->SetActive(!HttpMan::Instance().HasModeratorKey());
}

void ReviewToolsScene::OnDestroy() {
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
}

// The click sounds before the key is checked, so a refused press is heard too; call this once per
// press.
bool ReviewToolsScene::Ready() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (HttpMan::Instance().HasModeratorKey()) return true;
    NoticeComponent::CreateAndPopYes("moderator key required", nullptr);
    return false;
}

// The service sends no answer worth showing; the label says what went out.
void ReviewToolsScene::Sent(const char* what) {
    if (lblStatus) lblStatus->SetText(std::string("Sent: ") + what);
}

void ReviewToolsScene::OnFixWinRate() {
    if (!Ready()) return;
    HttpMan::Instance().FixWinRate();
    Sent("fix win rate");
}

void ReviewToolsScene::OnFixLikeRate() {
    if (!Ready()) return;
    HttpMan::Instance().FixLikeRate();
    Sent("fix like rate");
}

void ReviewToolsScene::OnCancelRecommend() {
    if (!Ready()) return;
    HttpMan::Instance().CancelRecommend();
    Sent("cancel every recommendation");
}

}  // namespace vorbel
