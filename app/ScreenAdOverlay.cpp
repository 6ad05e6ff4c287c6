#include "app/ScreenAdOverlay.h"

#include <memory>

#include "app/AdOverlayView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/platform/AndroidUtils.h"

namespace vorbel::app {

ScreenAdOverlay::~ScreenAdOverlay() {
    host_.SetAdOverlay(nullptr);
}

engine::Node* ScreenAdOverlay::node() const {
    engine::Node* n = node_.get();
    return n && !n->destroying() ? n : nullptr;
}

AdOverlayView* ScreenAdOverlay::View() const {
    engine::Node* n = node();
    return n ? n->GetComponent<AdOverlayView>() : nullptr;
}

void ScreenAdOverlay::ShowAd(const DesktopAd& ad) {
    HideAd();
    const engine::Template* t = engine::TemplateLibrary::Get().Load(AdOverlayView::kTemplate);
    std::unique_ptr<engine::Node> built = t ? t->Build() : nullptr;
    AdOverlayView* view = built ? built->GetComponent<AdOverlayView>() : nullptr;
    if (!view) {
        // No buttons to press: UpdateAd ends the ad with its countdown instead.
        engine::Log::Error(std::string("ad overlay: cannot build ") + AdOverlayView::kTemplate);
        return;
    }
    built->SetName(kNodeName);
    view->onSkip = [this] { host_.SkipAd(); };
    view->onClose = [this] { host_.CloseAd(); };
    // A root of its own in the kept scene: drawn and hit after the scene and its dialogs.
    node_ = engine::Engine::Get().scenes().persistent().AddRoot(std::move(built));
    view->Show(ad);
}

void ScreenAdOverlay::UpdateAd(const DesktopAd& ad) {
    AdOverlayView* view = View();
    if (!view) {
        // No overlay to press (it failed to build or went with an engine reset).
        if (ad.CanClose()) host_.CloseAd();
        return;
    }
    // Kept nodes made after it (a loading indicator) must not cover it.
    view->node()->SetAsLastSibling();
    view->Refresh(ad);
}

void ScreenAdOverlay::HideAd() {
    if (engine::Node* n = node()) engine::Node::Destroy(n);
    node_.reset();
}

ScreenAdOverlay* InstallAdOverlay() {
    auto* desktop = dynamic_cast<DesktopHost*>(&AndroidUtils::Instance().host());
    if (!desktop) return nullptr;
    // Made after the host, so at exit it goes (and lets go of the host) before the host does.
    static ScreenAdOverlay overlay(*desktop);
    if (&overlay.host() != desktop) {
        engine::Log::Warning("ad overlay: already on another desktop host");
        return nullptr;
    }
    desktop->SetAdOverlay(&overlay);
    return &overlay;
}

}  // namespace vorbel::app
