/*
 * Turns one level record into a select cell. Init stores the record and Refresh decides between a
 * hidden, a locked and a previewed cell. BuildPreview puts the level's own template under the
 * cell, and LevelClicked stores the level id in GameMan before it loads the play scene. Drawing
 * and tapping share IsLocked, so a cell drawn as locked also refuses the tap.
 */
#include "game/screens/VorbelLevelItemComponent.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/progression/GameMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

using engine::Node;

void VorbelLevelItemComponent::Init(std::optional<LevelConfig> config, int idx) {
    levelConfig = std::move(config);
    idx_ = idx;
    Refresh();
}

void VorbelLevelItemComponent::Refresh() {
    if (!levelConfig) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    // Cleared first, so a cell refreshed after its level was unlocked loses the old mark.
    if (spLock) spLock->SetActive(false);
    if (lblLevel) lblLevel->SetText("LV" + std::to_string(levelConfig->id));
    if (IsLocked()) {
        if (spLock) spLock->SetActive(true);
        return;
    }
    // A preview, once built, stays for the scene's life.
    if (!preview_) BuildPreview();
}

bool VorbelLevelItemComponent::IsLocked() const {
    // A missing record counts as locked, which keeps LevelClicked from reading an empty optional.
    // The player's own level is open: at level 7, ids up to 7 pass and 8 is locked.
    return !levelConfig || PlayerMan::Instance().GetLevel() < levelConfig->id;
}

// Needs levelConfig to be set, which Refresh has checked. After a failure preview_ stays null, so
// the next Refresh tries again.
void VorbelLevelItemComponent::BuildPreview() {
    if (!ndLevel) return;
    const std::string path = "Prefabs/Levels/Level " + std::to_string(levelConfig->id);
    auto& library = engine::TemplateLibrary::Get();
    const engine::Template* t = library.Exists(path) ? library.Load(path) : nullptr;
    std::unique_ptr<Node> level = t ? t->Build() : nullptr;
    auto* compo = level ? level->GetComponent<VorbelLevelComponent>() : nullptr;
    if (!compo) {
        // The cell stays usable: the play scene reports a level it cannot open.
        engine::Log::Warning("level select: no preview for level " + std::to_string(levelConfig->id) + " (" +
                             (t ? "no VorbelLevelComponent" : "no template") + ")");
        return;
    }
    preview_ = ndLevel->AddChild(std::move(level));
    preview_->SetLocalPosition({0, 0, 0});
    preview_->SetLocalScale(PREVIEW_SCALE);
    compo->InitLevelList();
    // Walls and obstacles keep their bodies; a still picture needs none of them in the
    // simulation (no contacts, no sounds, no physics cost for 18 levels).
    std::vector<engine::Rigidbody2D*> bodies;
    preview_->GetComponentsInChildren(bodies, true);
    for (engine::Rigidbody2D* body : bodies) body->SetSimulated(false);
}

void VorbelLevelItemComponent::LevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (IsLocked()) return;
    GameMan::Instance().currentLevel = levelConfig->id;
    engine::Engine::Get().scenes().LoadScene("Vorbel_GameScene");
}

}  // namespace vorbel
