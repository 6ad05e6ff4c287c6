/*
 * Shows one placeable element as a picture with a name, and on a click passes its stored config to
 * the editor scene.
 */
#include "game/editor/ElementItemComponent.h"

#include "engine/i18n/Localization.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/data/Constant.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

std::string ElementItemComponent::NameKey(const ElementConfig& entry) {
    return "element_name_" + std::to_string(entry.id);
}

void ElementItemComponent::Init(const ElementConfig& entry) {
    // Keeps its own copy, which ElementClicked uses long after entry may be gone.
    config = entry;
    if (image) {
        Utils::SetSpriteFrame(image, "SquareUI", config.image);
        image->color = config.color ? Constant::DefaultWallColor : engine::Color::White();
        const engine::Vec2 s = config.GetListScale();
        image->node()->SetLocalScale({s.x, s.y, 1});
        image->SetNativeSize();
    }
    if (lblName) {
        const std::string key = NameKey(config);
        const std::string& text = engine::Localization::Get().Text(key);
        // Falls back to the prefab name when the lookup yields nothing or just the key, so id 7
        // without a text does not show "element_name_7".
        lblName->SetText(text.empty() || text == key ? config.prefab : text);
    }
}

void ElementItemComponent::ElementClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Without an editor scene the click only plays its sound.
    if (auto* scene = VorbelEditorScene::Instance) scene->PlaceElement(config);
}

}  // namespace vorbel
