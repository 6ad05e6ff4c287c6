#pragma once
// Counts a label up (or down) from one number to another over `time` seconds.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace vorbel {

class NumberAnimation : public engine::Component {
public:
    // Binds the label of its own node and sets the texts around the number.
    void Init(const std::string& prefix, const std::string& suffix);
    void PlayNumAnim(int64_t startNum, int64_t endNum, std::function<void()> endCallback = nullptr);
    void Update(float dt) override;

    bool animing = false;
    int64_t startNum = 0;
    int64_t endNum = 0;
    float step = 0;  // units per second
    float time = 0.8f;
    engine::Text* label = nullptr;
    std::function<void()> endCallback;
    std::string prefix;
    std::string suffix;
    float elapsedTime = 0;
};

}  // namespace vorbel
