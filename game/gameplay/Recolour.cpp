#include "game/gameplay/Recolour.h"

#include "engine/scene/Node.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/gameplay/GameplayLinks.h"

namespace vorbel {

void RecolourBehaviour::Start() {
    TTEventDispatcher::Instance().AddEventListener(EventName(),
                                                   TTListenerSelector(this, &RecolourBehaviour::OnEvent));
    listening_ = true;
    Apply();
}

void RecolourBehaviour::OnDestroy() {
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(
            EventName(), TTListenerSelector(this, &RecolourBehaviour::OnEvent));
    listening_ = false;
}

void RecolourBehaviour::OnEvent(TTEvent&) {
    Apply();
}

void UpdateBallSkin::Apply() {
    Links().SetSpriteFrame(node(), "SkinsUI", Links().SkinImage(ItemType::SKIN));
}

void UpdateBallSkinTrail::Apply() {
    Links().SetTrailColor(node(), Links().SkinTailColor(ItemType::SKIN));
}

void UpdatePieceSprite::Apply() {
    Links().SetSpriteFrame(node(), "SquareUI",
                           Prefix() + std::to_string(Links().CurrentSkinId(ItemType::EGG_SKIN)));
}

void UpdateWallColor::Apply() {
    Links().SetImageColor(node(), Links().SkinColor(ItemType::EGG_SKIN));
}

void DarkMode::Apply() {
    Links().SetSpriteFrame(node(), "", Links().DarkMode() ? "Textures/bg2" : "Textures/bg");
}

void DarkModeFont::Apply() {
    Links().SetTextColor(node(), Links().DarkMode() ? Constant::DarkColor : originalColor);
}

void Dot::Apply() {
    Links().SetImageColor(node(), Links().DarkMode() ? Constant::DarkDotColor : Constant::DotColor);
}

}  // namespace vorbel
