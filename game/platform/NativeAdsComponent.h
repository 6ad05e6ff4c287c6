#pragma once
// Keeps the host's native ad placement "ads" asked for while no dialog covers the
// screen: removed when a dialog opens, asked for again once the last one has closed.
// The game itself shows no native ad; the host decides what the placement shows.
#include <cstdint>

#include "engine/scene/Component.h"

namespace vorbel {

struct TTEvent;

class NativeAdsComponent : public engine::Component {
public:
    static constexpr const char* kPlacement = "ads";

    void Start() override;
    void OnDestroy() override;

    // Template field, and the dialogs open since it started.
    int32_t offsetY = 0;
    int32_t popedCount = 0;

private:
    void OnDialogPoped(TTEvent& e);
    void OnDialogClosed(TTEvent& e);
    bool listening_ = false;
};

}  // namespace vorbel
