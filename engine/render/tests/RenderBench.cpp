// One frame of a 50-element scene at 720 x 1280 with the software renderer: sliced
// panels, sprites, rotated pieces and labels, as a play screen has.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRendering.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Text.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;

// The scene is built once, ahead of the timed loop, so an iteration measures drawing fifty
// existing nodes and not creating them.
static void BM_SoftwareFrame50(benchmark::State& state) {
    Engine::Get().Reset();
    Engine::Get().scenes().Register("Bench", [](Scene&) {});
    Engine::Get().scenes().LoadSceneNow("Bench");
    RegisterRenderComponents();
    InstallSdlRendering();
    render_test::AddTestAtlas();
    SoftwareCanvas canvas(720, 1280);
    Renderer renderer(canvas.renderer());
    Node* root = Node::Create("Canvas");
    root->SetSizeDelta({720, 1280});
    root->SetLocalScale(0.01f);
    for (int i = 0; i < 50; ++i) {
        Node* n = Node::Create("E", root);
        n->SetSizeDelta({80.0f + (i % 5) * 20, 60.0f + (i % 3) * 20});
        // Eight columns 85 units apart and rows 170 apart. The last element, i = 49, falls in
        // column 1 of row 6, at (-215, 460).
        n->SetLocalPosition({-300.0f + (i % 8) * 85, -560.0f + (i / 8) * 170, 0});
        // Every fifth node is a label, which makes ten labels and forty images.
        if (i % 5 == 4) {
            auto* t = n->AddComponent<Text>();
            t->SetText("Level " + std::to_string(i));
            t->fontSize = 28;
        } else {
            auto* img = n->AddComponent<Image>();
            img->SetSprite("Test", i % 2 ? "frame" : "split");
            img->imageType = i % 2 ? ImageType::Sliced : ImageType::Simple;
            // The channels stay within a byte for this count: i = 48, the last image, gives 248
            // and 196. Red would pass 255 from i = 56.
            img->color = Color::Bytes(200 + i, 150, 100 + i * 2);
            // Turns six images, such as i = 3 by 90 degrees and i = 10 by 300; i = 24 also matches
            // but is a label.
            if (i % 7 == 3) n->SetLocalRotation(30.0f * i);
        }
    }
    for (auto _ : state) {
        renderer.RenderFrame();
        // SDL may queue draw commands, so the flush keeps their execution inside the measured
        // time.
        SDL_RenderFlush(canvas.renderer());
    }
    state.counters["graphics"] = renderer.drawnGraphics();
    AtlasLibrary::Get().Clear();
    Engine::Get().Reset();
}
BENCHMARK(BM_SoftwareFrame50)->Unit(benchmark::kMillisecond);

// The fixed cost: clearing and the background of an empty layout.
static void BM_SoftwareFrameEmpty(benchmark::State& state) {
    Engine::Get().Reset();
    Engine::Get().scenes().Register("Bench", [](Scene&) {});
    Engine::Get().scenes().LoadSceneNow("Bench");
    SoftwareCanvas canvas(720, 1280);
    Renderer renderer(canvas.renderer());
    for (auto _ : state) {
        renderer.RenderFrame();
        SDL_RenderFlush(canvas.renderer());
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_SoftwareFrameEmpty)->Unit(benchmark::kMillisecond);
