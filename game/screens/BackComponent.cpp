/*
 * Click handlers in which the sound comes first and, for back only, the time scale and the scene
 * load follow.
 */
#include "game/screens/BackComponent.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

void BackComponent::OnBackClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // The scale is held by the engine, not by the scene, so it is set before the next scene is
    // requested.
    engine::Engine::Get().time().timeScale = 1;
    engine::Engine::Get().scenes().LoadScene(kSelectScene);
}

void HomeComponent::OnHomeClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
}

}  // namespace vorbel
