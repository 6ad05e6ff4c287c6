#include "game/gameplay/Recolour.h"

#include "engine/scene/Node.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/shell/TTEventDispatcher.h"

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
    Links().SetSpriteFrame(node(), "SkinsUI", Links().SkinImage(PlayItem::Skin));
}

void UpdateBallSkinTrail::Apply() {
    Links().SetTrailColor(node(), Links().SkinTailColor(PlayItem::Skin));
}

void UpdatePieceSprite::Apply() {
    Links().SetSpriteFrame(node(), "SquareUI",
                           Prefix() + std::to_string(Links().CurrentSkinId(PlayItem::EggSkin)));
}

void UpdateWallColor::Apply() {
    Links().SetImageColor(node(), Links().SkinColor(PlayItem::EggSkin));
}

void DarkMode::Apply() {
    Links().SetSpriteFrame(node(), "", Links().DarkMode() ? "Textures/bg2" : "Textures/bg");
}

void DarkModeFont::Apply() {
    Links().SetTextColor(node(), Links().DarkMode() ? recolour::kDarkColor : originalColor);
}

void Dot::Apply() {
    Links().SetImageColor(node(), Links().DarkMode() ? recolour::kDarkDotColor : recolour::kDotColor);
}

}  // namespace vorbel
