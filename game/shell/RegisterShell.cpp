/*
 * Makes the shell's components known to the engine's registry by name, with the fields a template
 * may fill and the handlers its buttons may call. It has to run before any template that uses
 * these components is built.
 */
#include "game/shell/RegisterShell.h"

#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/LoadingComponent.h"
#include "game/shell/NetworkCheckComponent.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/NumberAnimation.h"

namespace vorbel {

void RegisterShellComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    // The strings are what templates refer to, so a renamed C++ member must keep its old string.
    // The callbacks are not listed, as code sets them when a notice is initialised.
    registry.Register<NoticeComponent>("NoticeComponent")
        .Field("ndTwoButtons", &NoticeComponent::ndTwoButtons)
        .Field("ndOneButton", &NoticeComponent::ndOneButton)
        .Field("lblYes", &NoticeComponent::lblYes)
        .Field("lblNo", &NoticeComponent::lblNo)
        .Field("lblOk", &NoticeComponent::lblOk)
        .Field("lblTitle", &NoticeComponent::lblTitle)
        .Field("lblInfo", &NoticeComponent::lblInfo)
        .Field("btnClose", &NoticeComponent::btnClose)
        .Handler("OkClicked", &NoticeComponent::OkClicked)
        .Handler("ConfirmClicked", &NoticeComponent::ConfirmClicked)
        .Handler("CloseClicked", &NoticeComponent::CloseClicked)
        .Handler("CancelClicked", &NoticeComponent::CancelClicked);
    // A template may change the spinner's speed; without a value the default of one turn per
    // second stays.
    registry.Register<LoadingComponent>("LoadingComponent")
        .Field("ndSpinner", &LoadingComponent::ndSpinner)
        .Field("spinSpeed", &LoadingComponent::spinSpeed);
    // Needs no fields: the dialog has only a button, and its text belongs to the template.
    registry.Register<NetworkCheckComponent>("NetworkCheckComponent")
        .Handler("OkClicked", &NetworkCheckComponent::OkClicked);
    // The label is not a field because Init finds it on the component's own node; Init also
    // replaces any prefix and suffix given here.
    registry.Register<NumberAnimation>("NumberAnimation")
        .Field("time", &NumberAnimation::time)
        .Field("prefix", &NumberAnimation::prefix)
        .Field("suffix", &NumberAnimation::suffix);
    // The tag on every sound voice, so tools that list component types see the voices.
    registry.Register<AudioData>("AudioData").Field("name", &AudioData::name);
}

}  // namespace vorbel
