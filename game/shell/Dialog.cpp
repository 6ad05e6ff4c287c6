/*
 * Forwards opening and closing to DialogManager, which keeps the stack. After Close in CloseThen
 * only locals may be used, since the component goes with its node.
 */
#include "game/shell/Dialog.h"

#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"

namespace vorbel {

void Dialog::Popup() {
    PopupParams param;
    if (OpensStill()) param["withoutAnim"] = "true";
    DialogManager::Instance().Popup(node(), param);
}

void Dialog::Close() {
    DialogManager::Instance().Close(node());
}

void Dialog::CloseThen(std::function<void()> then) {
    AudioPlayer::Instance().PlayEffectByKey("button");
    std::function<void()> callback = std::move(then);
    Close();
    if (callback) callback();
}

}  // namespace vorbel
