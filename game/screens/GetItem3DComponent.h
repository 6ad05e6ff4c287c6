#pragma once
// A reward dialog that shows the reward's look on a node of its own, with the amount
// and an OK button. The bottom banner shows while it is open.
#include <functional>
#include <string>

#include "game/data/ConfigRecords.h"
#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class GetItem3DComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/GetItem3DView";

    // material: the look shown on itemImage (a sprite of an atlas in this build).
    static GetItem3DComponent* CreateAndPop(const SpriteRef& material, int32_t count,
                                            std::function<void()> endAction);
    void InitWith(const SpriteRef& material, int32_t count, std::function<void()> endAction);

    void OkClicked();
    // The back key closes it as OK does: the caller's end action runs.
    void OnBack() override { OkClicked(); }
    void OnDestroy() override;

    // Template fields, in order.
    engine::Text* itemCount = nullptr;
    engine::Node* itemImage = nullptr;
    std::function<void()> endAction;

private:
    bool bannerShown_ = false;
};

}  // namespace vorbel
