/*
 * Works on a private copy of the level number: plus and minus change only that copy and its label.
 * Confirming writes it to the player's data and to the current level, then loads the game scene.
 * Closing by any other button drops the choice.
 */
#include "game/screens/VorbelDebugComponent.h"

#include "engine/core/Engine.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

namespace {
void PlayButton() {
    AudioPlayer::Instance().PlayEffectByKey("button");
}
}  // namespace

VorbelDebugComponent* VorbelDebugComponent::CreateAndPop() {
    auto* dialog = CreateFromTemplate<VorbelDebugComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->Popup();
    return dialog;
}

void VorbelDebugComponent::Start() {
    level = PlayerMan::Instance().GetLevel();
    ShowLevel();
}

void VorbelDebugComponent::ShowLevel() {
    if (lblLevel) lblLevel->SetText("Level:" + std::to_string(level));
}

void VorbelDebugComponent::OnAddClicked() {
    PlayButton();
    ++level;
    ShowLevel();
}

void VorbelDebugComponent::OnDecreaseClicked() {
    PlayButton();
    // At level 2 one click gives 1; further clicks only redraw the same label.
    if (level > 1) --level;
    ShowLevel();
}

void VorbelDebugComponent::OnConfirmClicked() {
    PlayButton();
    // Both are set before the scene load is asked for, so the game scene starts with the chosen
    // level.
    PlayerMan::Instance().ForceSetLevel(level);
    GameMan::Instance().currentLevel = level;
    engine::Engine::Get().scenes().LoadScene("Vorbel_GameScene");
    Close();
}

void VorbelDebugComponent::OnCloseClicked() {
    PlayButton();
    Close();
}

}  // namespace vorbel
