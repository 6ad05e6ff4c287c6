#pragma once
// The dialog that invites the player to sign in socially before an upload. Closing it
// hands the last sign-in answer (none without one) to the caller, who then goes on
// with the device alone when there was no successful sign-in.
#include <functional>
#include <optional>

#include "game/core/SocialSignIn.h"
#include "game/shell/Dialog.h"

namespace vorbel {

class FBLoginComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/LoginView";
    using CloseCallback = std::function<void(std::optional<FBLoginResponse> answer)>;

    static FBLoginComponent* CreateAndPop(CloseCallback callback);

    void FBLoginClicked();
    void CloseClicked();
    void OnBack() override { CloseClicked(); }

    CloseCallback closeCallback;
    std::optional<FBLoginResponse> bindFbResponse;

private:
    // Closes and hands the last answer to the caller.
    void Finish();

    bool waiting_ = false;  // a sign-in is in flight: another press starts none
};

}  // namespace vorbel
