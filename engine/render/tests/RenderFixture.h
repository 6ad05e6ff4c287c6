#pragma once
// A software-rendered 720 x 1280 picture of the active scene with a "Canvas" root, and a
// small atlas drawn in code so the tests do not depend on the generated art.
#include <SDL.h>

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRendering.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tests/TestSupport.h"

namespace render_test {

using engine::Color;
using engine::Vec2;

// "frame": 30 x 30, a 10-pixel blue border around a white centre, border [10,10,10,10].
// "split": 20 x 10, left half red, right half green.
inline void AddTestAtlas() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rc{x, y, w, h};
        SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
    };
    fill(0, 0, 30, 30, 0, 0, 255);
    fill(10, 10, 10, 10, 255, 255, 255);
    fill(32, 0, 10, 10, 255, 0, 0);
    fill(42, 0, 10, 10, 0, 255, 0);
    const char* map = R"({"frames": {
        "frame": {"x": 0, "y": 0, "w": 30, "h": 30, "border": [10, 10, 10, 10]},
        "split": {"x": 32, "y": 0, "w": 20, "h": 10}}})";
    engine::AtlasLibrary::Get().Add(engine::SpriteAtlas::FromFrameMap("Test", map, s));
}

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderComponents();
        engine::InstallSdlRendering();
        AddTestAtlas();
        canvas_ = std::make_unique<engine::SoftwareCanvas>(720, 1280);
        renderer_ = std::make_unique<engine::Renderer>(canvas_->renderer());
        renderer_->backgroundColor = Color::Black();
        root_ = engine::Node::Create("Canvas");
        root_->SetSizeDelta({720, 1280});
        root_->SetLocalScale(0.01f);
    }
    void TearDown() override {
        renderer_.reset();
        canvas_.reset();
        engine::AtlasLibrary::Get().Clear();
        EngineTest::TearDown();
    }

    // A node of the given size centred at a layout position (origin: the screen's centre).
    engine::Node* Box(engine::Node* parent, Vec2 pos, Vec2 size, const char* name = "Box") {
        engine::Node* n = engine::Node::Create(name, parent);
        n->SetSizeDelta(size);
        n->SetLocalPosition({pos.x, pos.y, 0});
        return n;
    }
    engine::Image* Plain(engine::Node* parent, Vec2 pos, Vec2 size, Color c) {
        auto* img = Box(parent, pos, size)->AddComponent<engine::Image>();
        img->color = c;
        return img;
    }
    // Pixel at a layout position: layout (0, 0) is the screen's centre, y up.
    Color At(Vec2 layout) {
        return canvas_->PixelAt(static_cast<int>(360 + layout.x), static_cast<int>(640 - layout.y));
    }
    void Render() { renderer_->RenderFrame(); }

    std::unique_ptr<engine::SoftwareCanvas> canvas_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Node* root_ = nullptr;
};

inline bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

}  // namespace render_test
