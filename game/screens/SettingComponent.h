#pragma once
// The settings dialog: the sound, music and vibration switches, day mode (the profile's
// dark mode, shown as its opposite), the social account section, the feedback mail and
// the version.
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vorbel {

class SettingComponent : public Dialog {
public:
    static constexpr const char* kNoSocialSignIn = "Social sign-in is not available here";
    static constexpr const char* kTemplate = "Prefabs/SettingView";

    static SettingComponent* CreateAndPop();
    void InitWith();
    // Opened from a bare template (screenshots) it still shows the current switches.
    void Start() override;

    void OnAudioClicked();
    void OnMusicClicked();
    void OnVibrateClicked();
    void OnDayClicked();
    void OnBindClicked();
    void OnContactClicked();
    void OnCloseClicked();

    // Redraws every switch and the bind section from the current values.
    void Refresh();

    // Template fields.
    engine::Node* ndAudioOn = nullptr;
    engine::Node* ndAudioOff = nullptr;
    engine::Node* ndVibrateOn = nullptr;
    engine::Node* ndVibrateOff = nullptr;
    engine::Node* ndMusicOn = nullptr;
    engine::Node* ndMusicOff = nullptr;
    engine::Node* ndDayOn = nullptr;
    engine::Node* ndDayOff = nullptr;
    engine::Text* lblVersion = nullptr;
    engine::Node* ndBindFB = nullptr;
    engine::Node* ndBindedFB = nullptr;
    engine::Text* lblName = nullptr;
    engine::Text* lblUid = nullptr;
    engine::Button* btnBind = nullptr;
    engine::Node* ndBindUnavailable = nullptr;  // the reason shown while there is no sign-in

private:
    void RefreshBind();
    bool initialised_ = false;
};

}  // namespace vorbel
