/*
 * Presents a received item with its picture and amount, and runs the caller's action once the
 * player confirms. Nothing is granted here; the dialog only displays what it was given. The banner
 * lives from InitWith to OnDestroy.
 */
#include "game/screens/GetItem3DComponent.h"

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ports/AdsPort.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

GetItem3DComponent* GetItem3DComponent::CreateAndPop(const SpriteRef& material, int32_t count,
                                                     std::function<void()> endAction) {
    auto* dialog = CreateFromTemplate<GetItem3DComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(material, count, std::move(endAction));
    dialog->Popup();
    return dialog;
}

void GetItem3DComponent::InitWith(const SpriteRef& material, int32_t count, std::function<void()> action) {
    endAction = std::move(action);
    Ads().ShowBannerAd("bottom");
    bannerShown_ = true;
    if (itemCount) itemCount->SetText("+" + std::to_string(count));
    // The image component is looked up on the node; without the node or the component the picture
    // is skipped and the rest still works.
    if (auto* image = itemImage ? itemImage->GetComponent<engine::Image>() : nullptr)
        Utils::SetSpriteFrame(image, material.atlas, material.name);
    AudioPlayer::Instance().PlayEffectByKey("get_items");
}

void GetItem3DComponent::OkClicked() {
    // Moving the action out leaves the dialog without one, so it is handed over only once.
    CloseThen(std::move(endAction));
}

void GetItem3DComponent::OnDestroy() {
    // Tied to destruction rather than to the button, so the banner also goes when a scene change
    // removes the dialog.
    if (bannerShown_) Ads().RemoveBannerAd("bottom");
    bannerShown_ = false;
}

}  // namespace vorbel
