#pragma once
// The stack of open dialogs over the current scene's canvas. One overlay node lies just
// under the top dialog and takes every touch that misses it; it exists exactly while a
// dialog is open. Each opening and closing is announced on the event bus.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/NodeSingleton.h"

namespace vorbel {

using PopupParams = std::map<std::string, std::string>;

class DialogManager : public NodeSingleton<DialogManager> {
public:
    static constexpr engine::Color layerBlueColor{79 / 255.0f, 98 / 255.0f, 210 / 255.0f, 0.8f};
    static constexpr engine::Color layerNormalColor{0, 0, 0, 0.8f};
    static constexpr engine::Color layerDarkColor{100 / 255.0f, 56 / 255.0f, 175 / 255.0f, 0.6f};

    // Only the presence of the keys "withoutAnim", "darkColor" and "blueColor" matters.
    void Popup(engine::Node* dlg, const PopupParams& param = {});
    void Close(engine::Node* dlg);
    void CloseAll();
    bool HasDialog();
    bool IsTopestDialog(const engine::Node* node);
    // Keeps an open dialog above every dialog opened after it (they wait beneath, unseen,
    // until it closes): for a notice the player must read, such as a full disk.
    void KeepOnTop(engine::Node* dlg);

    engine::Ref<engine::Node> overLay;
    // Bottom first; the last entry is the top dialog.
    std::vector<engine::Ref<engine::Node>> dialogStack;

private:
    bool KeptOnTop(const engine::Node* dlg) const;
    std::vector<engine::Ref<engine::Node>> keptOnTop_;
    engine::Node* EnsureOverlay(engine::Node* canvas);
    void DropDestroyed();
    void RestackTop();
    // Only the top dialog is drawn; those under it wait, unseen, until it closes.
    void ShowOnlyTop();
    static void AttachToCanvas(engine::Node* node, engine::Node* canvas);
    static void ShowDialogAnim(engine::Node* dlg);
};

}  // namespace vorbel
