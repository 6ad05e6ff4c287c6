#include "game/shell/DialogManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/time/Tween.h"
#include "game/core/AppConstant.h"
#include "game/core/TTEventDispatcher.h"

namespace vorbel {

namespace {
// Hides a dialog while another is open over it, so only the top dialog's frame shows.
class CoveredDialog final : public engine::CanvasGroup {};

// A node that is already being destroyed, or whose ancestor is (a scene closing its
// dialogs while it is torn down), goes with that destruction; destroying it again here
// would free it under the outer teardown.
void DestroyUnlessGoing(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->parent())
        if (n->destroying()) return;
    engine::Node::DestroyImmediate(node);
}

// The active scene's canvas wins; the search through the scene manager is only the fallback, and
// the result may be null.
engine::Node* FindCanvas() {
    auto& scenes = engine::Engine::Get().scenes();
    if (engine::Scene* active = scenes.active())
        if (engine::Node* canvas = active->FindNode("Canvas")) return canvas;
    return scenes.FindNode("Canvas");
}
}  // namespace

void DialogManager::AttachToCanvas(engine::Node* node, engine::Node* canvas) {
    if (!canvas) return;
    node->SetParent(canvas, false);
    // Anchors in opposite corners with a zero size delta stretch the node over the whole canvas.
    node->SetAnchors({0, 0}, {1, 1});
    node->SetSizeDelta({0, 0});
    node->SetAnchoredPosition({0, 0});
    engine::Vec3 p = node->localPosition();
    node->SetLocalPosition({p.x, p.y, 0});
    // This resets the scale, so ShowDialogAnim must run after attaching or its starting scale
    // would be lost.
    node->SetLocalScale(1.0f);
}

engine::Node* DialogManager::EnsureOverlay(engine::Node* canvas) {
    // A reference whose node went with its scene counts as no overlay.
    if (engine::Node* existing = overLay.get(); existing && !existing->destroying()) return existing;
    engine::Node* made = engine::Node::Create("OverLay", canvas);
    auto* image = made->AddComponent<engine::Image>();
    image->SetAtlasName("UI");
    image->SetSpriteName("white");
    image->imageType = engine::ImageType::Sliced;
    image->color = layerNormalColor;
    AttachToCanvas(made, canvas);
    overLay = made;
    return made;
}

void DialogManager::ShowDialogAnim(engine::Node* dlg) {
    // Drawn from pictures kept at its full size while it pops in.
    if (!dlg->GetComponent<engine::RestScale>()) dlg->AddComponent<engine::RestScale>();
    dlg->SetLocalScale({0.8f, 0.8f, 1});
    engine::Tweens::NewSequence(dlg)
        .Append(engine::Tweens::Scale(dlg, {1.05f, 1.05f, 1}, 0.066f).SetEase(engine::Ease::OutElastic))
        .Append(engine::Tweens::Scale(dlg, {0.98f, 0.98f, 1}, 0.05f).SetEase(engine::Ease::OutElastic))
        .Append(engine::Tweens::Scale(dlg, {1, 1, 1}, 0.084f).SetEase(engine::Ease::OutElastic));
}

void DialogManager::Popup(engine::Node* dlg, const PopupParams& param) {
    if (!dlg) return;
    DropDestroyed();
    engine::Node* canvas = FindCanvas();
    if (!canvas) engine::Log::Warning("DialogManager: no Canvas in the scene for " + dlg->name());
    engine::Node* overlay = EnsureOverlay(canvas);
    dialogStack.emplace_back(dlg);
    AttachToCanvas(dlg, canvas);
    dlg->SetAsLastSibling();
    // A dialog kept on top stays there: what opens after it waits beneath.
    std::stable_partition(dialogStack.begin(), dialogStack.end(),
                          [this](const engine::Ref<engine::Node>& d) { return !KeptOnTop(d.get()); });
    overlay->SetAsLastSibling();
    dialogStack.back()->SetAsLastSibling();

    auto* image = overlay->GetComponent<engine::Image>();
    if (param.count("withoutAnim")) {
        // still: neither animation nor tint
    } else if (param.count("darkColor")) {
        if (image) image->color = layerDarkColor;
    } else if (param.count("blueColor")) {
        if (image) image->color = layerBlueColor;
    } else {
        ShowDialogAnim(dlg);
    }
    ShowOnlyTop();
    TTEventDispatcher::Instance().DispatchEvent(AppConstant::DialogPoped);
}

void DialogManager::Close(engine::Node* dlg) {
    if (!dlg) return;
    // Searches from the top, as the dialog being closed is usually there. A node that is not on
    // the stack is left alone and nothing is announced, so a second Close of the same dialog has
    // no effect.
    for (size_t i = dialogStack.size(); i-- > 0;) {
        if (dialogStack[i].get() != dlg) continue;
        dialogStack.erase(dialogStack.begin() + static_cast<std::ptrdiff_t>(i));
        DestroyUnlessGoing(dlg);
        // Goes out before RestackTop: if a listener opens the next dialog here, the stack is not
        // empty afterwards and the overlay stays instead of being destroyed and rebuilt.
        TTEventDispatcher::Instance().DispatchEvent(AppConstant::DialogClosed);
        RestackTop();
        return;
    }
}

void DialogManager::CloseAll() {
    // One "DialogClosed" per entry, also for a dialog whose node already went with its
    // scene, so listeners that count openings stay balanced.
    while (!dialogStack.empty()) {
        // A copy, because pop_back destroys the entry. The entry leaves the stack before its node
        // is destroyed, and a dialog that a listener opens meanwhile is closed by a later round of
        // the loop.
        engine::Ref<engine::Node> top = dialogStack.back();
        dialogStack.pop_back();
        if (engine::Node* n = top.get()) DestroyUnlessGoing(n);
        TTEventDispatcher::Instance().DispatchEvent(AppConstant::DialogClosed);
    }
    RestackTop();
}

void DialogManager::RestackTop() {
    DropDestroyed();
    if (dialogStack.empty()) {
        if (engine::Node* overlay = overLay.get()) DestroyUnlessGoing(overlay);
        overLay.reset();
        return;
    }
    if (engine::Node* overlay = overLay.get()) overlay->SetAsLastSibling();
    dialogStack.back()->SetAsLastSibling();
    ShowOnlyTop();
}

void DialogManager::ShowOnlyTop() {
    for (size_t i = 0; i < dialogStack.size(); ++i) {
        engine::Node* dlg = dialogStack[i].get();
        if (!dlg) continue;
        auto* cover = dlg->GetComponent<CoveredDialog>();
        if (!cover) cover = dlg->AddComponent<CoveredDialog>();
        cover->alpha = i + 1 == dialogStack.size() ? 1.0f : 0.0f;
    }
}

void DialogManager::KeepOnTop(engine::Node* dlg) {
    if (dlg && !KeptOnTop(dlg)) keptOnTop_.emplace_back(dlg);
}

bool DialogManager::KeptOnTop(const engine::Node* dlg) const {
    for (const auto& kept : keptOnTop_)
        if (kept.get() == dlg) return true;
    return false;
}

void DialogManager::DropDestroyed() {
    std::erase_if(keptOnTop_, [](const engine::Ref<engine::Node>& n) { return !n || n->destroying(); });
    // A dialog that went without Close (with its scene, say) must not leave the one under
    // it unseen.
    if (std::erase_if(dialogStack, [](const engine::Ref<engine::Node>& n) { return !n || n->destroying(); }) >
        0)
        ShowOnlyTop();
}

bool DialogManager::HasDialog() {
    DropDestroyed();
    return !dialogStack.empty();
}

bool DialogManager::IsTopestDialog(const engine::Node* node) {
    DropDestroyed();
    return node && !dialogStack.empty() && dialogStack.back().get() == node;
}

}  // namespace vorbel
