/*
 * Plays a slot animation towards a value the caller has already chosen. InitWith starts the first
 * step, and each Spin schedules the next on the dialog's node until the count runs out, then shows
 * multiNum and closes.
 */
#include "game/screens/LuckySpinComponent.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

LuckySpinComponent* LuckySpinComponent::CreateAndPop(int32_t multi, std::array<int32_t, 2> range,
                                                     std::function<void()> endCallback) {
    auto* dialog = CreateFromTemplate<LuckySpinComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(multi, range, std::move(endCallback));
    dialog->Popup();
    return dialog;
}

void LuckySpinComponent::InitWith(int32_t multi, std::array<int32_t, 2> r,
                                  std::function<void()> endCallback) {
    range = r;
    randomEndCallback = std::move(endCallback);
    multiNum = multi;
    spinCount = kSpins;
    Spin();
}

void LuckySpinComponent::StartSpinAnim() {
    // Drops the pending step first; otherwise two chains would count down the same spinCount.
    engine::Tweens::KillOwnedBy(node());
    spinCount = kSpins;
    Spin();
}

void LuckySpinComponent::Spin() {
    // Counted down first, so 10 gives nine random values from 0 to 2.4 s, the drawn one at 2.7 s
    // and the close at 3.7 s.
    --spinCount;
    AudioPlayer::Instance().PlayEffectByKey("scatter_1");
    if (spinCount > 0) {
        // For show only; the result stays multiNum.
        const int32_t v = engine::Random::Global().Range(range[0], range[1] + 1);
        if (lblMulti) lblMulti->SetText("X" + std::to_string(v));
        engine::Tweens::DelayedCall(node(), kStep, [this] { Spin(); });
        return;
    }
    if (lblMulti) lblMulti->SetText("X" + std::to_string(multiNum));
    engine::Tweens::DelayedCall(node(), kShowDrawn, [this] { Close(); });
}

void LuckySpinComponent::Close() {
    // Held locally so that it can still run once the dialog has closed.
    std::function<void()> action = std::move(randomEndCallback);
    randomEndCallback = nullptr;
    Dialog::Close();
    if (action) action();
}

}  // namespace vorbel
