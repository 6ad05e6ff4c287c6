#pragma once
// The scene between titles of the catalogue: it loads the current title's play scene in
// the background behind a progress bar that only ever grows.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Image;
struct SceneLoad;
}  // namespace engine

namespace vorbel {

class LoadingResourcesScene : public engine::Component {
public:
    static constexpr const char* kSceneName = "LoadingResourcesScene";

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Shows the load's progress, never less than it showed before.
    void ShowProgress(float progress);

    engine::Image* progress = nullptr;
    float startDelay = 0.1f;  // seconds before the load starts

private:
    void BeginLoad();

    float waited_ = 0;
    bool began_ = false;
    std::shared_ptr<engine::SceneLoad> load_;
};

}  // namespace vorbel
