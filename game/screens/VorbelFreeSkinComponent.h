#pragma once
// The free-skin offer after a new level: one ball skin for watching a rewarded video.
// Closing, with or without the skin, runs the caller's callback.
#include <functional>

#include "game/data/ConfigRecords.h"
#include "game/shell/Dialog.h"

namespace engine {
class Image;
}

namespace vorbel {

class VorbelFreeSkinComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/GetSkinView";

    static VorbelFreeSkinComponent* CreateAndPop(const SkinConfig& config, std::function<void()> callback);
    void InitWith(const SkinConfig& config, std::function<void()> callback);
    void OnClaimClicked();
    void CloseClicked();
    // Removes the offer from the stack, then runs closeCallback.
    void Close() override;

    // Template fields, in order.
    engine::Image* skinImage = nullptr;
    std::function<void()> closeCallback;
    SkinConfig skinConfig;

protected:
    bool OpensStill() const override { return true; }
};

}  // namespace vorbel
