/*
 * Animates a number in a label. Init binds the label, PlayNumAnim sets the range and restarts the
 * clock, and Update writes the value each frame until time has passed, then runs the callback
 * once.
 */
#include "game/shell/NumberAnimation.h"

#include <cmath>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"

namespace vorbel {

void NumberAnimation::Init(const std::string& pre, const std::string& suf) {
    label = node()->GetComponent<engine::Text>();
    prefix = pre;
    suffix = suf;
}

void NumberAnimation::PlayNumAnim(int64_t start, int64_t end, std::function<void()> callback) {
    startNum = start;
    endNum = end;
    endCallback = std::move(callback);
    // From 0 to 400 in 0.8 seconds gives 500 per second, so 0.2 seconds in the label shows 100.
    step = static_cast<float>(end - start) / time;
    elapsedTime = 0;
    animing = true;
}

void NumberAnimation::Update(float dt) {
    if (!animing) return;
    elapsedTime += dt;
    auto shown = static_cast<int64_t>(std::floor(elapsedTime * step + static_cast<float>(startNum)));
    if (label) label->SetText(prefix + std::to_string(shown) + suffix);
    if (elapsedTime < time) return;
    // Writes the exact end, since the float value above can overshoot on the last frame or lose
    // digits in large numbers.
    if (label) label->SetText(prefix + std::to_string(endNum) + suffix);
    animing = false;
    // Moved out first: the callback may start the next count.
    std::function<void()> callback = std::move(endCallback);
    endCallback = nullptr;
    if (callback) callback();
}

}  // namespace vorbel
