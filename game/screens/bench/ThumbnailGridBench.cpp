// Frames per second of a grid of 30 live level thumbnails (each a level built from its
// content in list mode) while it scrolls, every frame drawn by the software renderer
// into a 720x1280 picture: the challenge lobby, fed by the real server on loopback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRendering.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameSettings.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/RegisterGameplay.h"
#include "game/level/LevelContentJson.h"
#include "game/online/HttpMan.h"
#include "game/screens/RegisterScreens.h"
#include "game/shell/RegisterShell.h"
#include "server/testing/LoopbackServer.h"

namespace {

using namespace vorbel;
using engine::Node;

using server::testkit::LoopbackServer;
constexpr const char* kAppSecret = LoopbackServer::kAppSecret;
constexpr int kLevels = 30;
constexpr float kFrame = 1.0f / 60.0f;
// A brisk flick: a screen of the grid every second.
constexpr float kScrollPerSecond = 1280;
constexpr int kCatalogueIds = 13;  // the element catalogue holds ids 1 to 13

// A level of `pieces` pieces spread over the board, of every kind in the catalogue.
std::string BenchLevel(int pieces, int seed) {
    StorageData data;
    ElementData start;
    start.pos = {-200.0f, 0.0f};
    data.elements.push_back(start);
    for (int i = 0; i < pieces; ++i) {
        const int k = seed * 31 + i * 17;
        ElementData e;
        e.id = 1 + (seed + i) % kCatalogueIds;
        e.pos = {static_cast<float>(k % 560 - 280), static_cast<float>((k * 7) % 800 - 400)};
        e.rotation = static_cast<float>((k * 13) % 360);
        e.size = ContentPair{100.0f, 40.0f};
        e.gravity = false;
        data.elements.push_back(e);
    }
    SetHintLine(data, std::vector<PointConfig>{{-200, -95}});
    return WriteLevelContent(data);
}

// Approved levels of 6 to 50 pieces: the sizes a player builds.
std::vector<std::string> BenchLevels() {
    std::vector<std::string> contents;
    for (int i = 0; i < kLevels; ++i) contents.push_back(BenchLevel(6 + (i * 7) % 45, i));
    return contents;
}

// The lobby's first tab with its 30 thumbnails, or null.
engine::ScrollList* OpenLobby(const LoopbackServer& server) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    UseGameEngineSettings();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::InstallSdlRendering();
    engine::RegisterUiComponents();
    RegisterShellComponents();
    RegisterGameplayComponents();
    RegisterScreens();
    engine::Engine& E = engine::Engine::Get();
    E.Reset();
    engine::KeyValueStore::Default().Close();
    engine::KeyValueStore::Default().Open(":memory:");
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
    HttpMan::Instance().SetServiceEndpoint({"http://127.0.0.1", std::to_string(server.port()), kAppSecret});
    E.scenes().LoadSceneNow("Vorbel_EditorLevelScene");
    Node* gridNode = E.scenes().FindNode("Grid");
    engine::ScrollList* grid = gridNode ? gridNode->GetComponent<engine::ScrollList>() : nullptr;
    for (int i = 0; grid && i < 2000; ++i) {
        E.Step(kFrame);
        if (grid->itemCount() == kLevels && gridNode->activeInHierarchy()) return grid;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the answer comes in real time
    }
    return nullptr;
}

void BM_ScrollThumbnailGrid(benchmark::State& state) {
    static LoopbackServer server(BenchLevels());
    engine::ScrollList* grid = OpenLobby(server);
    if (!grid) {
        state.SkipWithError("the lobby did not show 30 levels");
        return;
    }
    engine::Engine& E = engine::Engine::Get();
    const engine::Camera& cam = E.camera();
    engine::SoftwareCanvas canvas(cam.screenWidth, cam.screenHeight);
    engine::Renderer renderer(canvas.renderer());
    float position = 0, direction = 1;
    for (auto _ : state) {
        // Back and forth over the whole grid, so that lines keep leaving and entering.
        position += direction * kScrollPerSecond * kFrame;
        if (position > grid->maxScroll() || position < 0) {
            direction = -direction;
            position = std::clamp(position, 0.0f, grid->maxScroll());
        }
        grid->SetScrollPosition(position);
        E.Step(kFrame);
        renderer.RenderFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollThumbnailGrid)->UseRealTime()->MinTime(2.0);

}  // namespace
