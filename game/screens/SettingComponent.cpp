/*
 * Shows the settings and changes them, but keeps no copy of any: the sound switches live in
 * AudioPlayer, dark mode and the account in PlayerMan. A switch handler asks for the button sound,
 * flips the value at its owner and calls Refresh, which reads everything back, so the picture
 * follows what was really stored. The bind section is redrawn by RefreshBind, both from Refresh
 * and when a sign-in answers.
 */
#include "game/screens/SettingComponent.h"

#include "engine/i18n/Localization.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/HostPort.h"
#include "game/data/PlayerMan.h"
#include "game/platform/ShareManager.h"
#include "game/screens/ContactMail.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

// Each switch is a pair of nodes of which one is active at a time. Either may be absent from the
// template.
void ShowSwitch(engine::Node* on, engine::Node* off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

void PlayButton() {
    AudioPlayer::Instance().PlayEffectByKey("button");
}

}  // namespace

SettingComponent* SettingComponent::CreateAndPop() {
    auto* dialog = CreateFromTemplate<SettingComponent>(kTemplate);
    if (!dialog) return nullptr;
    // Filled before Popup, so the dialog already shows the current values when it comes up.
    dialog->InitWith();
    dialog->Popup();
    return dialog;
}

void SettingComponent::InitWith() {
    // Marks the values as drawn, so a Start that follows does not repeat the work. Should Start
    // come first, it calls InitWith itself and a second call only redraws the same values.
    initialised_ = true;
    Refresh();
    if (lblVersion) lblVersion->SetText("v" + Utils::GetVersion());
}

void SettingComponent::Start() {
    if (!initialised_) InitWith();
}

void SettingComponent::Refresh() {
    AudioPlayer& audio = AudioPlayer::Instance();
    ShowSwitch(ndAudioOn, ndAudioOff, audio.IsEffectOn());
    ShowSwitch(ndMusicOn, ndMusicOff, audio.IsMusicOn());
    ShowSwitch(ndVibrateOn, ndVibrateOff, audio.IsVibrateOn());
    // The inversion lives here alone: with dark mode false the ndDayOn node is shown, with dark
    // mode true ndDayOff.
    ShowSwitch(ndDayOn, ndDayOff, !PlayerMan::Instance().IsDarkMode());
    RefreshBind();
}

void SettingComponent::RefreshBind() {
    PlayerMan& player = PlayerMan::Instance();
    // An account counts as bound once the profile has a player name; OnBindClicked applies the
    // same test before it announces success.
    bool bound = player.HasPlayerName();
    if (ndBindFB) ndBindFB->SetActive(!bound);
    if (ndBindedFB) ndBindedFB->SetActive(bound);
    if (bound) {
        if (lblName) lblName->SetText(player.GetPlayerName());
        if (lblUid) lblUid->SetText("uid:" + std::to_string(player.GetPlayerId()));
    }
    // Without a level client, or without a social identity on this device, there is no
    // sign-in to bind: the button is greyed out with its reason.
    const bool service = Service<ChallengePort>::Installed();
    // The host is asked only when a level client is installed. The service flag stays separate
    // because the choice of the reason text below depends on it.
    const bool canSignIn = service && Host().HasSocialSignIn();
    if (btnBind) btnBind->SetInteractable(canSignIn);
    if (ndBindUnavailable) {
        ndBindUnavailable->SetActive(!canSignIn);
        auto* reason = ndBindUnavailable->GetComponent<engine::Text>();
        // With a client installed the only thing that can be missing is the social identity, so
        // this text fits. Without a client the node keeps the text it already has. When sign-in is
        // possible the text is set as well, but the node is inactive.
        if (reason && service) reason->SetText(kNoSocialSignIn);
    }
}

void SettingComponent::OnAudioClicked() {
    // Requested before the flip, so this click is still handled under the old sound setting.
    PlayButton();
    AudioPlayer& audio = AudioPlayer::Instance();
    audio.SetEffectOn(!audio.IsEffectOn());
    Refresh();
}

void SettingComponent::OnMusicClicked() {
    PlayButton();
    AudioPlayer& audio = AudioPlayer::Instance();
    audio.SetMusicOn(!audio.IsMusicOn());
    // Reads the flag after the flip: music that was on is now off and takes the PauseMusics
    // branch.
    if (audio.IsMusicOn())
        audio.ResumeMusics();
    else
        audio.PauseMusics();
    Refresh();
}

void SettingComponent::OnVibrateClicked() {
    PlayButton();
    AudioPlayer& audio = AudioPlayer::Instance();
    audio.SetVibrateOn(!audio.IsVibrateOn());
    Refresh();
}

void SettingComponent::OnDayClicked() {
    PlayButton();
    PlayerMan& player = PlayerMan::Instance();
    player.SetDarkMode(!player.IsDarkMode());
    Analytics().TrackEvent("DarkModeClick", {}, false);
    Refresh();
}

void SettingComponent::OnBindClicked() {
    PlayButton();
    // The answer may arrive after the dialog has closed, so the callback holds a Ref to the node
    // and not this. The notice comes before the Ref is tested and therefore appears even when the
    // dialog is gone; only the redraw needs a living node.
    engine::Ref<engine::Node> self(node());
    Challenge().SignIn([self](bool success) {
        if (success && PlayerMan::Instance().HasPlayerName())
            NoticeComponent::CreateAndPopYes("Bind Facebook success", nullptr);
        if (!self) return;
        if (auto* dialog = self->GetComponent<SettingComponent>()) dialog->RefreshBind();
    });
}

void SettingComponent::OnContactClicked() {
    PlayButton();
    const engine::Localization& text = engine::Localization::Get();
    ShareManager::Instance().SendEmail(AppConstant::FeedBackEmail,
                                       ContactSubject(text.Text("app_name"), text.Text("feed_back_title")),
                                       ContactBody(ReadDeviceFacts(Utils::GetVersion())));
}

void SettingComponent::OnCloseClicked() {
    PlayButton();
    Close();
}

}  // namespace vorbel
