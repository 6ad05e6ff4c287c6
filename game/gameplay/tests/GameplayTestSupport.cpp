#include "GameplayTestSupport.h"

namespace vorbel::testing {

using engine::Vec2;

void PlayFixture::SetUp() {
    PrepareHeadlessPlay();
    E().Reset();
    engine::PhysicsWorld::Get().SetGravity({0, -9.81f});
    SetGameplayLinks(&links);
    auto& d = GameDialogs::Get();
    d = GameDialogs{};
    d.success = [this](int, bool hasReward, bool, int, std::function<void()>) {
        ++dialogs.success;
        dialogs.lastHasReward = hasReward;
    };
    d.fail = [this](int, bool, std::function<void()> restart, std::function<void(ItemType)> item) {
        ++dialogs.fail;
        dialogs.restart = std::move(restart);
        dialogs.failItem = std::move(item);
    };
    d.pause = [this](std::function<void()> resume, std::function<void()> restart) {
        ++dialogs.pause;
        dialogs.resume = std::move(resume);
        dialogs.restart = std::move(restart);
    };
}

void PlayFixture::TearDown() {
    E().Reset();
    GameDialogs::Get() = GameDialogs{};
    SetGameplayLinks(nullptr);
}

void PlayFixture::AddLevel(int id, const std::string& childrenJson) {
    std::string text = R"({"name":"Level )" + std::to_string(id) +
                       R"(","components":[{"type":"VorbelLevelComponent"}],"children":[)" + childrenJson +
                       "]}";
    engine::TemplateLibrary::Get().AddFromText("Prefabs/Levels/Level " + std::to_string(id), text);
}

VorbelGameScene* PlayFixture::Load(int level) {
    GameMan::Instance().currentLevel = level;
    EXPECT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
    Frames(2);
    scene = VorbelGameScene::Instance;
    return scene;
}

Vec2 PlayFixture::ToScreen(Vec2 p) const {
    engine::Vec3 world = scene->ndGameView->TransformPoint({p.x, p.y, 0});
    return engine::Engine::Get().camera().WorldToScreen(world.xy());
}

void PlayFixture::Press(Vec2 p, int finger) {
    E().input().Press(finger, ToScreen(p));
    Frames(1);
}
void PlayFixture::MoveTo(Vec2 p, int finger) {
    E().input().Move(finger, ToScreen(p));
    Frames(1);
}
void PlayFixture::Release(Vec2 p, int finger) {
    E().input().Release(finger, ToScreen(p));
    Frames(1);
}

void PlayFixture::Shoot(Vec2 drag) {
    Vec2 mark = Mark();
    Press(mark);
    for (int k = 1; k <= 3; ++k) MoveTo(mark + drag * (k / 3.0f));
    Release(mark + drag);
}

}  // namespace vorbel::testing
