#pragma once
// The dialog that invites the player to sign in socially before an upload. Closing it
// hands the last sign-in answer (none without one) to the caller, who then goes on
// with the device alone when there was no successful sign-in. A failed sign-in says so
// and leaves the dialog open for another try.
#include <functional>
#include <optional>

#include "game/core/SocialSignIn.h"
#include "game/shell/Dialog.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vorbel {

class FBLoginComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/LoginView";
    using CloseCallback = std::function<void(std::optional<FBLoginResponse> answer)>;

    static constexpr const char* kNoSocialSignIn = "Not available";
    static constexpr const char* kNoSocialSignInInfo =
        "Social sign-in is not available here. Close this to go on with this device alone.";

    static FBLoginComponent* CreateAndPop(CloseCallback callback);
    // Without a social identity on this device the sign-in button says so and is off.
    void ShowWhetherAvailable();

    void FBLoginClicked();
    void CloseClicked();
    void OnBack() override { CloseClicked(); }

    // Template fields.
    engine::Button* btnLogin = nullptr;
    engine::Text* lblLogin = nullptr;
    engine::Text* lblInfo = nullptr;

    CloseCallback closeCallback;
    std::optional<FBLoginResponse> bindFbResponse;

private:
    // Closes and hands the last answer to the caller.
    void Finish();

    bool waiting_ = false;  // a sign-in is in flight: another press starts none
};

}  // namespace vorbel
