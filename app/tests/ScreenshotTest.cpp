#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#if __has_include("game/shell/NoticeComponent.h")
#include "game/shell/NoticeComponent.h"
#define APP_TEST_NOTICE 1
#endif
#if __has_include("game/gameplay/Balloon.h") && __has_include("game/gameplay/StartBall.h")
#include "game/data/PlayerMan.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/StartBall.h"
#define APP_TEST_BALLOONS 1
#endif

using namespace engine;

namespace {

// A profile of the tests' own: the player's real one is never read or written.
struct TempDataDir {
    std::string path;
    TempDataDir() {
        char dir[] = "/tmp/vorbel-app-test-XXXXXX";
        if (mkdtemp(dir)) path = dir;
        if (!path.empty()) Paths::SetDataDir(path);
    }
    ~TempDataDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

class GameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        static TempDataDir dataDir;
        vorbel::app::Bootstrap();
        EventSystem::Ensure();
    }
    // The managers made by the bootstrap live on kept nodes, so scenes are not cleared between tests.

    Color PixelOver(const Node* node) {
        Vec2 p = Engine::Get().camera().WorldToScreen(node->position().xy());
        return canvas.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    SoftwareCanvas canvas{720, 1280};
};

}  // namespace

TEST_F(GameScreenshotTest, StartSceneFillsTheScreenWithItsBackground) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.scenes().LoadSceneNow(vorbel::app::StartScene()));
    engine.RunFrames(5);
    Renderer renderer(canvas.renderer());
    renderer.backgroundColor = Color::Bytes(255, 0, 255);  // shows through where nothing is drawn
    renderer.RenderFrame();
    for (Vec2 p : {Vec2{5, 5}, Vec2{360, 640}, Vec2{715, 1275}}) {
        Color c = canvas.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_FALSE(c.r > 0.95f && c.g < 0.05f && c.b > 0.95f) << p.x << "," << p.y;
    }
    EXPECT_GT(renderer.drawnGraphics(), 3);
}

#ifdef APP_TEST_BALLOONS
TEST_F(GameScreenshotTest, LevelOneShowsItsBalloonsAndBallInTheirColours) {
    Engine& engine = Engine::Get();
    if (!engine.scenes().Has("Vorbel_GameScene")) GTEST_SKIP() << "no play scene in this build";
    // A player past level 1, so the first-level help does not cover the level.
    vorbel::PlayerMan::Instance().ForceSetLevel(2);
    vorbel::app::SetPlayLevel(1);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Vorbel_GameScene"));
    engine.RunFrames(30);
    std::vector<vorbel::Balloon*> balloons;
    for (auto& root : engine.scenes().active()->roots()) root->GetComponentsInChildren(balloons);
    ASSERT_FALSE(balloons.empty());
    Renderer renderer(canvas.renderer());
    renderer.RenderFrame();
    for (vorbel::Balloon* b : balloons) {
        const Image* image = b->node()->GetComponentInChildren<Image>();
        ASSERT_TRUE(image && image->sprite()) << "balloon without a picture";
        // Balloons come in the skin's strong colour; the background is pale.
        Color c = PixelOver(image->node());
        float saturation = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        EXPECT_GT(saturation, 0.3f) << image->spriteName() << ": " << c.r << " " << c.g << " " << c.b;
    }

    // The ball waits on its mark in the skin's colour (the hand that points at it moved aside).
    if (Node* hand = engine.scenes().FindNode("HandGuide")) hand->SetActive(false);
    std::vector<vorbel::StartBall*> balls;
    for (auto& root : engine.scenes().active()->roots()) root->GetComponentsInChildren(balls);
    ASSERT_EQ(balls.size(), 1u);
    renderer.RenderFrame();
    Color c = PixelOver(balls[0]->node());
    EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.3f) << c.r << " " << c.g << " " << c.b;
}
#endif

#ifdef APP_TEST_NOTICE
TEST_F(GameScreenshotTest, OpenNoticeDimsTheSceneAroundItsPanel) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.scenes().LoadSceneNow(vorbel::app::StartScene()));
    engine.RunFrames(5);
    Renderer renderer(canvas.renderer());
    auto brightness = [&](int x, int y) {
        Color c = canvas.PixelAt(x, y);
        return (c.r + c.g + c.b) / 3;
    };
    renderer.RenderFrame();
    const float before = brightness(360, 1250);
    vorbel::NoticeComponent::CreateAndPopYes("Hello", nullptr);
    engine.RunFrames(30);  // past the opening animation
    renderer.RenderFrame();
    EXPECT_LT(brightness(360, 1250), before * 0.35f);  // under the overlay
    EXPECT_GT(brightness(360, 640), 0.85f);            // the notice's own panel
}
#endif
