/*
 * Registers the loading and lifecycle components for templates and, through a second function, a
 * scene built in code that erases the store. The two are kept apart so that normal start-up can
 * register the components without making the reset scene loadable.
 */
#include "game/screens/RegisterStartUp.h"

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/scene/Template.h"
#include "game/screens/ClearPlayerPreb.h"
#include "game/screens/GamePrepare.h"
#include "game/screens/LoadingResourcesScene.h"
#include "game/screens/LoadingScene.h"

namespace vorbel {

void RegisterStartUpComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<LoadingScene>("LoadingScene")
        .Field("ndMark", &LoadingScene::ndMark)
        .Field("ndBall", &LoadingScene::ndBall)
        .Field("imgBar", &LoadingScene::imgBar)
        .Field("duration", &LoadingScene::duration);
    r.Register<LoadingResourcesScene>("LoadingResourcesScene")
        .Field("progress", &LoadingResourcesScene::progress)
        .Field("startDelay", &LoadingResourcesScene::startDelay);
    // GamePrepare and ClearPlayerPreb have nothing to bind, so the name alone is enough for a
    // template to attach them.
    r.Register<GamePrepare>("GamePrepare");
    r.Register<ClearPlayerPreb>("ClearPlayerPreb");
}

void RegisterResetScene() {
    // The reset tool has no look: one node that erases the store when it starts.
    engine::Engine::Get().scenes().Register(ClearPlayerPreb::kSceneName, [](engine::Scene& scene) {
        // The node is handed over to the scene first, and the component is then added through what
        // AddRoot returns, so nothing here keeps ownership.
        scene.AddRoot(std::make_unique<engine::Node>("ClearPlayerPreb"))->AddComponent<ClearPlayerPreb>();
    });
}

}  // namespace vorbel
