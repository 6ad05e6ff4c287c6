/*
 * Looks up the player's current skin or dark mode setting and puts it on the node's image, text or
 * trail. The base class listens for the event and calls the virtual Apply, first from Start and
 * then on each event. Subclasses read the profile anew each time, so the event's content isn't
 * used.
 */
#include "game/gameplay/Recolour.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/ProfilePort.h"
#include "game/data/Constant.h"
#include "game/shell/Utils.h"

namespace vorbel {

void RecolourBehaviour::Start() {
    TTEventDispatcher::Instance().AddEventListener(EventName(),
                                                   TTListenerSelector(this, &RecolourBehaviour::OnEvent));
    // Lets OnDestroy skip the removal when Start never ran.
    listening_ = true;
    Apply();
}

void RecolourBehaviour::OnDestroy() {
    // HasInstance is asked first so that shutdown doesn't call on a dispatcher that is gone.
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(
            EventName(), TTListenerSelector(this, &RecolourBehaviour::OnEvent));
    listening_ = false;
}

void RecolourBehaviour::OnEvent(TTEvent&) {
    Apply();
}

void UpdateBallSkin::Apply() {
    Utils::SetSpriteFrame(node()->GetComponent<engine::Image>(), "SkinsUI",
                          Profile().SkinImage(ItemType::SKIN));
}

void UpdateBallSkinTrail::Apply() {
    if (auto* trail = node()->GetComponent<engine::Trail>())
        trail->SetColor(Profile().SkinTailColor(ItemType::SKIN));
}

// Theme id 3 with UpdateSpringColor's prefix gives the sprite spring_3.
void UpdatePieceSprite::Apply() {
    Utils::SetSpriteFrame(node()->GetComponent<engine::Image>(), "SquareUI",
                          Prefix() + std::to_string(Profile().CurrentSkinId(ItemType::EGG_SKIN)));
}

void UpdateWallColor::Apply() {
    if (auto* image = node()->GetComponent<engine::Image>())
        image->SetColor(Profile().SkinColor(ItemType::EGG_SKIN));
}

void DarkMode::Apply() {
    // A picture of its own, not a sprite of an atlas.
    if (auto* image = node()->GetComponent<engine::Image>())
        image->SetSprite("", Profile().DarkMode() ? "Textures/bg2" : "Textures/bg");
}

// Back in light mode the text returns to originalColor, so that field must hold the light colour.
void DarkModeFont::Apply() {
    if (auto* text = node()->GetComponent<engine::Text>())
        text->SetColor(Profile().DarkMode() ? Constant::DarkColor : originalColor);
}

void Dot::Apply() {
    if (auto* image = node()->GetComponent<engine::Image>())
        image->SetColor(Profile().DarkMode() ? Constant::DarkDotColor : Constant::DotColor);
}

}  // namespace vorbel
