/*
 * Gives a paused game one answer: resume, restart or leave for the home scene. The buttons set
 * answered_ before they act, and OnDestroy reads it, so a dialog closed without a button resumes
 * the game.
 */
#include "game/screens/PauseComponent.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/core/ports/AdsPort.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"

namespace vorbel {

PauseComponent* PauseComponent::CreateAndPop(std::function<void()> resume, std::function<void()> restart) {
    auto* dialog = CreateFromTemplate<PauseComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(std::move(resume), std::move(restart));
    dialog->Popup();
    return dialog;
}

void PauseComponent::InitWith(std::function<void()> resume, std::function<void()> restart) {
    resumeAction = std::move(resume);
    restartAction = std::move(restart);
    Ads().ShowBannerAd("bottom");
    bannerShown_ = true;
}

void PauseComponent::RunThenClose(const std::function<void()>& action) {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Set before the action, which may destroy this dialog; OnDestroy would otherwise run resume
    // on top of it.
    answered_ = true;
    // The action may close every dialog on its way out; close by node only if still open.
    std::function<void()> run = action;
    engine::Ref<engine::Node> self(node());
    if (run) run();
    if (self) DialogManager::Instance().Close(self.get());
}

void PauseComponent::ResumeClicked() {
    RunThenClose(resumeAction);
}

void PauseComponent::RestartClicked() {
    RunThenClose(restartAction);
}

void PauseComponent::HomeClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Leaving for home counts as an answer, so closing does not resume the level being left.
    answered_ = true;
    Close();
    // The time scale belongs to the engine, not the scene, so the home scene would inherit
    // whatever the pause left.
    engine::Engine::Get().time().timeScale = 1;
    engine::Engine::Get().scenes().LoadScene(kHomeScene);
}

void PauseComponent::OnDestroy() {
    if (bannerShown_) Ads().RemoveBannerAd("bottom");
    bannerShown_ = false;
    if (answered_) return;
    answered_ = true;
    std::function<void()> resume = std::move(resumeAction);
    if (resume) resume();
}

}  // namespace vorbel
