/*
 * Answers the dialog port by building the matching dialog component and turning the pointer its
 * factory returns into a bool, where false means no dialog came up. Success, fail and pause hold
 * the callback that moves play on, so when their dialog cannot be built that callback is run here
 * and the answer is still true. The other dialogs have no such fallback and simply report the
 * failure. No state is kept between calls, so the methods may be called in any order.
 */
#include "game/screens/ScreenDialogs.h"

#include "engine/i18n/Localization.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/FBLoginComponent.h"
#include "game/screens/GetItemComponent.h"
#include "game/screens/HelpComponent.h"
#include "game/screens/LuckySpinComponent.h"
#include "game/screens/PauseComponent.h"
#include "game/screens/SettingComponent.h"
#include "game/screens/VorbelDailyBonusComponent.h"
#include "game/screens/VorbelDebugComponent.h"
#include "game/screens/VorbelFailComponent.h"
#include "game/screens/VorbelFreeSkinComponent.h"
#include "game/screens/VorbelItemComponent.h"
#include "game/screens/VorbelRateComponent.h"
#include "game/screens/VorbelStoreComponent.h"
#include "game/screens/VorbelSuccessComponent.h"
#include "game/shell/NetworkCheckComponent.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {

// A play dialog whose template cannot be built (logged) must not leave the player stuck
// in a paused or ended level: the way on is taken as if its main button was pressed (a
// won level is still paid), and the dialog counts as handled.

bool ScreenDialogs::ShowSuccess(int levelId, bool hasReward, bool isChallenge, int count,
                                std::function<void()> next) {
    // next goes in without std::move because the fallback below still needs it after a failed
    // build.
    if (VorbelSuccessComponent::CreateAndPop(levelId, hasReward, isChallenge, count, next)) return true;
    // The fallback pays before it moves on, so next already runs after the payment. With hasReward
    // true and a count of 20 it pays 20 diamonds and then calls next; with hasReward false it only
    // calls next.
    if (hasReward) PlayerMan::Instance().PayReward(ItemType::DIAMOND, count);
    if (next) next();
    return true;
}

bool ScreenDialogs::ShowFail(int levelId, bool hasThorn, std::function<void()> restart,
                             std::function<void(ItemType)> itemCallback) {
    // Only restart serves as the fallback, so it is copied while itemCallback can be moved. The &&
    // makes sure restart runs here only after a failed build, never next to an open dialog.
    if (!VorbelFailComponent::CreateAndPop(levelId, hasThorn, restart, std::move(itemCallback)) && restart)
        restart();
    return true;
}

bool ScreenDialogs::ShowPause(std::function<void()> resume, std::function<void()> restart) {
    // The fallback is resume, not restart: a pause that cannot be shown must not cost the player
    // the running try. That is why resume is copied and restart moved.
    if (!PauseComponent::CreateAndPop(resume, std::move(restart)) && resume) resume();
    return true;
}

bool ScreenDialogs::ShowItemOffer(ItemType item, std::function<void(bool)> result) {
    // A failed build is only reported: this method does not call result itself, so the caller has
    // to act on the false.
    return VorbelItemComponent::CreateAndPop(item, std::move(result)) != nullptr;
}

bool ScreenDialogs::ShowReward(const std::string& atlas, const std::string& sprite, const std::string& text,
                               std::function<void()> onClosed) {
    // The lambda adapts the callback types: the reward dialog reports a bool, onClosed takes
    // nothing, so onClosed runs whatever that bool was.
    return GetItemComponent::CreateAndPop(SpriteRef{atlas, sprite}, text,
                                          [onClosed = std::move(onClosed)](bool) {
                                              if (onClosed) onClosed();
                                          }) != nullptr;
}

bool ScreenDialogs::ShowNetworkCheck() {
    return NetworkCheckComponent::CreateAndPop() != nullptr;
}

bool ScreenDialogs::ShowSignIn(std::function<void(std::optional<FBLoginResponse>)> closed) {
    return FBLoginComponent::CreateAndPop(std::move(closed)) != nullptr;
}

bool ScreenDialogs::ShowDiamondsGift(int count, std::function<void()> end) {
    // The reward dialog; the gift is granted when it closes, then the caller goes on.
    StoreMan::Instance().ShowDiamondsDlg(count, std::move(end));
    // True means the gift was handed to StoreMan together with end. Nothing is learned here about
    // whether a dialog came up.
    return true;
}

bool ScreenDialogs::ShowNotice(const std::string& text, std::function<void()> onOk) {
    return NoticeComponent::CreateAndPopYes(text, std::move(onOk)) != nullptr;
}

bool ScreenDialogs::ShowNotAvailable() {
    return ShowNotice(engine::Localization::Get().Text("not_available"), {});
}

bool ScreenDialogs::ShowFreeSkin(int32_t skinId, ItemType kind, std::function<void()> end) {
    // The id is looked up only among the skins of the given kind, so the right id with the wrong
    // kind ends in false. In that case end is not called.
    for (const SkinConfig& skin : ConfigMan::Instance().GetSkinConfigs(kind))
        if (skin.id == skinId) return VorbelFreeSkinComponent::CreateAndPop(skin, std::move(end)) != nullptr;
    return false;
}

bool ScreenDialogs::ShowDailyBonus() {
    return VorbelDailyBonusComponent::CreateAndPop() != nullptr;
}

bool ScreenDialogs::ShowStore(ItemType kind) {
    return VorbelStoreComponent::CreateAndPop(kind) != nullptr;
}

bool ScreenDialogs::ShowLuckySpin(int32_t value, int32_t low, int32_t high, std::function<void()> end) {
    // Both bounds travel as one braced argument, low first. They have the same type, so a swapped
    // pair would still compile.
    return LuckySpinComponent::CreateAndPop(value, {low, high}, std::move(end)) != nullptr;
}

bool ScreenDialogs::ShowRate() {
    return VorbelRateComponent::CreateAndPop() != nullptr;
}
bool ScreenDialogs::ShowHelp(int page) {
    return VorbelHelpComponent::CreateAndPop(page) != nullptr;
}
bool ScreenDialogs::ShowSetting() {
    return SettingComponent::CreateAndPop() != nullptr;
}
bool ScreenDialogs::ShowDebug() {
    return VorbelDebugComponent::CreateAndPop() != nullptr;
}

ScreenDialogs& ScreenDialogs::Get() {
    // Built on the first call and kept until the program ends; the language guarantees a single
    // construction even if threads race to it.
    static ScreenDialogs dialogs;
    return dialogs;
}

}  // namespace vorbel
