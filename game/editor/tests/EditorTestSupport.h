#pragma once
// The editor scene from its real templates, headless, driven through the engine's
// injected touches, one frame per touch phase.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/core/tests/FakeChallenges.h"
#include "game/data/tests/DataTestSupport.h"

namespace engine {
class Node;
}

namespace vorbel {

class EditorComponent;
class VorbelEditorScene;

class EditorFixture : public DataTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Loads "Vorbel_EditorScene" and runs its first frame.
    VorbelEditorScene* Open();
    void Frames(int n) { E().RunFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Screen pixels of a node's centre, and of a point of the level area.
    engine::Vec2 ScreenOf(const engine::Node* n) const;
    engine::Vec2 ScreenOfLevel(engine::Vec2 levelPoint) const;
    void Tap(engine::Vec2 screen);
    void Tap(const engine::Node* n) { Tap(ScreenOf(n)); }
    // Press, a few moves, release; one frame each.
    void Drag(engine::Vec2 from, engine::Vec2 to, int moves = 6);

    // Taps the palette entry of that catalogue id (scrolling the palette to it first).
    engine::Node* Place(int id);
    // A node of the handles, by its path under their content ("Scale/Center/Right").
    engine::Node* Handle(const std::string& path) const;
    // The top dialog's node, or null.
    engine::Node* TopDialog() const;
    // The text of the top notice, or empty.
    std::string NoticeText() const;
    // Taps the button at that path of the top dialog.
    void TapDialog(const std::string& path);

    engine::Vec2 LevelPos(const engine::Node* n) const;
    engine::Rect Bounds(const engine::Node* n) const;
    engine::Vec2 Area() const;
    EditorComponent* Editor() const;

    VorbelEditorScene* scene = nullptr;
    // The level client as the editor reaches it: the server level to edit, the uploads.
    FakeChallenges challenges;
    std::optional<ScopedService<ChallengePort>> challengeService;
};

}  // namespace vorbel
