#pragma once
// The program's first scene: the one-time settings, the start of the data layer and of
// the platform services, a short presentation of the game's mark, then the first scene
// to play: the play scene, or the challenge lobby once every built-in level is won.
#include <string>

#include "engine/core/Math.h"

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace vorbel {

class LoadingScene : public engine::Component {
public:
    static constexpr const char* kSceneName = "LoadingScene";

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Opens the first scene; the presentation calls it when it has finished.
    void OnEnterGameScene();

    // The graphics quality preset for a device with this much memory (MB).
    static int QualityForMemory(int memoryMB);

    engine::Node* ndMark = nullptr;
    engine::Node* ndBall = nullptr;
    engine::Image* imgBar = nullptr;
    // Length of the presentation, in seconds of real time.
    float duration = 1.6f;

private:
    float shown_ = 0;
    engine::Vec3 ballRest_{};
    bool entered_ = false;
};

}  // namespace vorbel
