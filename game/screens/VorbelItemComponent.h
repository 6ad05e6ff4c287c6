#pragma once
// The item offer for a retry: use one memory, magnet or shield from stock, or, with
// none in stock, one for a rewarded video. Its caller learns on closing whether the
// item was used.
#include <functional>
#include <string>

#include "game/core/ItemType.h"
#include "game/shell/Dialog.h"

namespace vorbel {

class VorbelItemComponent : public Dialog {
public:
    static VorbelItemComponent* CreateAndPop(ItemType type, std::function<void(bool used)> callback);
    // "Prefabs/MagnetView", "Prefabs/ShieldView", else "Prefabs/LocationView".
    static std::string TemplateFor(ItemType type);
    // The rewarded-video name of a use without stock.
    static std::string VideoName(ItemType type);

    void InitWith(ItemType type, std::function<void(bool used)> callback);
    void OnUseClicked();
    void CloseClicked();
    // Closes through the dialog stack, then reports useItem to the caller.
    void Close() override;
    // Closed by the dialog stack alone (the back key closes the top dialog): the caller
    // still learns that nothing was used, so a waiting restart goes on. Not while the
    // scene itself is being left.
    void OnDestroy() override;

    // Template fields, in order.
    engine::Node* ndWatchAds = nullptr;
    engine::Node* ndNormal = nullptr;
    ItemType itemType = ItemType::NONE;
    std::function<void(bool)> closeCallback;
    bool useItem = false;

protected:
    bool OpensStill() const override { return true; }
};

}  // namespace vorbel
