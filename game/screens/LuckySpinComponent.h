#pragma once
// The slot dialog of the random rewards: it flicks through nine random values of its
// range, 0.3 s apart, then shows the drawn value for a second and closes.
#include <array>
#include <cstdint>
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class LuckySpinComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/SlotView";
    static constexpr int kSpins = 10;
    static constexpr float kStep = 0.3f;
    static constexpr float kShowDrawn = 1.0f;

    static LuckySpinComponent* CreateAndPop(int32_t multi, std::array<int32_t, 2> range,
                                            std::function<void()> endCallback);
    void InitWith(int32_t multi, std::array<int32_t, 2> r, std::function<void()> endCallback);
    void StartSpinAnim();
    // Closes through the dialog stack, then runs randomEndCallback.
    void Close() override;
    void OnBack() override {}  // the spin ends by itself

    // Template fields, in order.
    engine::Text* lblMulti = nullptr;
    std::function<void()> randomEndCallback;
    int32_t multiNum = 1;
    int32_t spinCount = 0;
    std::array<int32_t, 2> range{0, 0};

private:
    void Spin();
};

}  // namespace vorbel
