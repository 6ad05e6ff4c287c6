// The developer entrance: a level number and a group, then the play scene records hints.
#include "EditorTestSupport.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "game/editor/EditorScene.h"
#include "game/progression/GameMan.h"

namespace vorbel {
namespace {

// Keeps the GameMan singleton from carrying one case's editor settings into the next: the reset
// runs before each case and again after the test.
class EditorEntranceTest : public EditorFixture {
protected:
    void TearDown() override {
        TearDownGame();
        EditorFixture::TearDown();
    }
    static void TearDownGame() {
        GameMan& game = GameMan::Instance();
        game.editor = false;
        game.editorLevel = 1;
        game.editorGroup.clear();
    }
};

TEST_F(EditorEntranceTest, ALevelNumberAndAGroupOpenThePlaySceneInHintRecording) {
    struct Case {
        const char* level;
        const char* group;
        bool opens;
        int expectLevel;
        const char* expectGroup;
    } cases[] = {
        {"12", "B", true, 12, "b"},
        {" 7", "", true, 7, "a"},
        {"abc", "a", false, 1, ""},
        {"0", "a", false, 1, ""},
    };
    // "B" is stored in lower case, an empty group becomes "a", and the blank before 7 is skipped.
    // Text without a number and level 0 open nothing, so the values from the reset, 1 and an empty
    // group, must remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TearDownGame();
        // Registers the play scene with an empty builder, so the switch can be checked without
        // building any gameplay.
        E().scenes().Register(EditorScene::kPlayScene, [](engine::Scene&) {});
        ASSERT_TRUE(E().scenes().LoadSceneNow("EditorScene"));
        Frames(1);
        engine::Node* canvas = E().scenes().FindNode("Canvas");
        auto* entrance = canvas ? canvas->GetComponent<EditorScene>() : nullptr;
        ASSERT_TRUE(entrance && entrance->inputField && entrance->groupInputField);
        entrance->inputField->SetText(c.level);
        entrance->groupInputField->SetText(c.group);
        Tap(canvas->Find("Panel/Go"));
        // Gives the tap's scene switch time to take effect before the active scene is read.
        Frames(2);
        const GameMan& game = GameMan::Instance();
        EXPECT_EQ(E().scenes().active()->name(), c.opens ? EditorScene::kPlayScene : "EditorScene");
        EXPECT_EQ(game.editor, c.opens);
        EXPECT_EQ(game.editorLevel, c.expectLevel);
        EXPECT_EQ(game.editorGroup, c.expectGroup);
    }
}

}  // namespace
}  // namespace vorbel
