/*
 * Two buttons lead into other titles of the catalogue: one cycles through random picks and enters
 * the pick on display, the other draws its pick at the moment of the press. Both store the choice
 * with SelectApp before changing scene, because the scene change itself carries no title.
 */
#include "game/platform/ImportComponent.h"

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {
namespace {

// Enters the selected title: its resources load in the resource-loading scene. A build
// without that scene cannot load any other title, so it comes straight back.
void EnterSelectedTitle() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    if (scenes.Has(AppsMan::kResourceLoadingScene)) {
        scenes.LoadScene(AppsMan::kResourceLoadingScene);
    } else {
        AppsMan::Instance().ReturnFromAbsentTitle();
    }
}

}  // namespace

void ImportComponent::Start() {
    if (AppsMan::Instance().IsCrossOpened()) {
        PickIcon();
    } else {
        node()->SetActive(false);
    }
}

void ImportComponent::PickIcon() {
    current = AppsMan::Instance().GetRandomPromCfg(AppsMan::kImportExcluded);
    // The pick is kept in current even without an icon, so a press still has a title to enter.
    if (icon) Utils::SetSpriteFrame(icon, "UI", current.icon, /*ignoreProject=*/true);
}

void ImportComponent::Update(float dt) {
    if (stopped) return;
    elapsed += dt;
    if (elapsed - lastChange >= kChangeSeconds) {
        // Counts from the frame that made the change: if that frame comes at 3.4 s, the next
        // change is due from 6.4 s.
        lastChange = elapsed;
        PickIcon();
    }
}

void ImportComponent::ClickIcon() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Stopping keeps later frames from drawing another title while the scene is changing.
    Stop();
    engine::Tweens::KillAll();
    AppsMan& apps = AppsMan::Instance();
    apps.SelectApp(current.name);
    EnterSelectedTitle();
    Analytics().TrackEvent("CrossClicked", {{"name", AppPrefix(current.name)}}, false);
}

void PlayerOtherComponent::PlayOtherClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    AppsMan& apps = AppsMan::Instance();
    const PromCfg chosen = apps.GetRandomPromCfg(excludeAppName);
    apps.LogAppAction("ZPlayOther", excludeAppName);
    apps.SelectApp(chosen.name);
    EnterSelectedTitle();
}

}  // namespace vorbel
