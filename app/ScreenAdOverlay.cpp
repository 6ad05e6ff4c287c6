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
    // The strips belong to this overlay; a later one builds its own.
    if (engine::Node* n = banners_.get(); n && !n->destroying()) engine::Node::Destroy(n);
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
        if (ad.CanClose() && waitsForPlayer_) host_.CloseAd();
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

engine::Node* ScreenAdOverlay::Banners() {
    if (engine::Node* n = banners_.get(); n && !n->destroying()) return n;
    const engine::Template* t = engine::TemplateLibrary::Get().Load(kBannersTemplate);
    std::unique_ptr<engine::Node> built = t ? t->Build() : nullptr;
    if (!built) {
        engine::Log::Error(std::string("ad overlay: cannot build ") + kBannersTemplate);
        return nullptr;
    }
    built->SetName(kBannersNodeName);
    banners_ = engine::Engine::Get().scenes().persistent().AddRoot(std::move(built));
    return banners_.get();
}

void ScreenAdOverlay::ShowBanners() {
    engine::Node* root = Banners();
    if (!root) return;
    for (const char* where : {"top", "bottom"})
        if (engine::Node* strip = root->Find(where)) strip->SetActive(host_.banners().count(where) > 0);
    // Over the scene and its dialogs; the ad overlay, when up, goes over it each frame.
    root->SetAsLastSibling();
    if (engine::Node* ad = node()) ad->SetAsLastSibling();
}

void ScreenAdOverlay::ShowBanner(const std::string&) {
    ShowBanners();
}

void ScreenAdOverlay::HideBanner(const std::string&) {
    ShowBanners();
}

ScreenAdOverlay* InstallAdOverlay(bool waitsForPlayer) {
    auto* desktop = dynamic_cast<DesktopHost*>(&AndroidUtils::Instance().host());
    if (!desktop) return nullptr;
    // Made after the host, so at exit it goes (and lets go of the host) before the host does.
    static ScreenAdOverlay overlay(*desktop, waitsForPlayer);
    if (&overlay.host() != desktop) {
        engine::Log::Warning("ad overlay: already on another desktop host");
        return nullptr;
    }
    desktop->SetAdOverlay(&overlay);
    return &overlay;
}

}  // namespace vorbel::app
