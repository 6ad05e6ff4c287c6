/*
 * Readies the shared engine for a play-scene test, installs the fakes and turns play-area points
 * into screen touches. SetUp must run before Load, and Load must have stored the scene before a
 * touch helper is used, because the conversion goes through that scene's game view. Each press,
 * move or release runs one frame of its own.
 */
#include "GameplayTestSupport.h"

#include "game/shell/AudioPlayer.h"

namespace vorbel::testing {

using engine::Vec2;

void PlayFixture::SetUp() {
    PrepareHeadlessPlay();
    E().Reset();
    engine::PhysicsWorld::Get().SetGravity({0, -9.81f});
    standIn = std::make_unique<ScopedStandIn>(links);
    dialogsInUse = std::make_unique<ScopedService<DialogPort>>(dialogs);
}

void PlayFixture::TearDown() {
    // The engine is reset while both fakes are still installed; they are then withdrawn in the
    // reverse order of their installation.
    E().Reset();
    dialogsInUse.reset();
    standIn.reset();
}

void PlayFixture::AddLevel(int id, const std::string& childrenJson) {
    std::string text = R"({"name":"Level )" + std::to_string(id) +
                       R"(","components":[{"type":"VorbelLevelComponent"}],"children":[)" + childrenJson +
                       "]}";
    engine::TemplateLibrary::Get().AddFromText("Prefabs/Levels/Level " + std::to_string(id), text);
}

VorbelGameScene* PlayFixture::Load(int level) {
    Progression().Run().currentLevel = level;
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

bool PlayFixture::SoundPlayedWithin(const std::string& effect, int frames) {
    bool played = false;
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        played = played || AudioPlayer::Instance().IsPlayingEffect(effect);
    }
    return played;
}

void PlayFixture::Shoot(Vec2 drag) {
    Vec2 mark = Mark();
    Press(mark);
    // Goes through a third, two thirds and the whole of the drag: {0, -95} gives offsets of about
    // -31.7, -63.3 and -95.
    for (int k = 1; k <= 3; ++k) MoveTo(mark + drag * (k / 3.0f));
    Release(mark + drag);
}

}  // namespace vorbel::testing
