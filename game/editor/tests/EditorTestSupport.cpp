/*
 * Lets the editor tests drive the real scene through injected touches. SetUp registers the
 * components and loads the data before Open builds the scene; Place, Handle and TapDialog then
 * find a node, and Tap or Drag turns a position into presses and frames. Helpers such as Place and
 * Handle read the scene pointer stored by Open, so a test must open the scene successfully first.
 */
#include "EditorTestSupport.h"

#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollList.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/RegisterEditor.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/RegisterShell.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;

void EditorFixture::SetUp() {
    DataTest::SetUp();
    PrepareHeadlessPlay();
    RegisterShellComponents();
    RegisterEditorComponents();
    engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
    engine::EventSystem::Ensure();
    // A fixed seed makes the random placement offsets the same in each run.
    engine::Random::Global().Seed(7);
    challengeService.emplace(challenges);
}

void EditorFixture::TearDown() {
    // Ends the service before the base fixture is torn down, the reverse of the order in SetUp.
    challengeService.reset();
    DataTest::TearDown();
    engine::TemplateLibrary::Get().Clear();
}

VorbelEditorScene* EditorFixture::Open() {
    EXPECT_TRUE(E().scenes().LoadSceneNow("Vorbel_EditorScene"));
    Frames(1);
    Node* canvas = E().scenes().FindNode("Canvas");
    // Null when the canvas or its component is missing, which the tests catch with
    // ASSERT_TRUE(Open()).
    scene = canvas ? canvas->GetComponent<VorbelEditorScene>() : nullptr;
    return scene;
}

Vec2 EditorFixture::ScreenOf(const Node* n) const {
    return engine::Engine::Get().camera().WorldToScreen(n->position().xy());
}

Vec2 EditorFixture::ScreenOfLevel(Vec2 p) const {
    engine::Vec3 world = scene->ndLevel->TransformPoint({p.x, p.y, 0});
    return engine::Engine::Get().camera().WorldToScreen(world.xy());
}

// Press and release each get a frame of their own; within a single frame the press could go
// unnoticed.
void EditorFixture::Tap(Vec2 at) {
    E().input().Press(0, at);
    Frames(1);
    E().input().Release(0, at);
    Frames(1);
}

void EditorFixture::Drag(Vec2 from, Vec2 to, int moves) {
    E().input().Press(0, from);
    Frames(1);
    for (int k = 1; k <= moves; ++k) {
        // Evenly spaced steps: with moves = 4 the pointer visits 1/4, 1/2, 3/4 and the full
        // distance, so the last move already reaches the release point.
        E().input().Move(0, from + (to - from) * (static_cast<float>(k) / static_cast<float>(moves)));
        Frames(1);
    }
    E().input().Release(0, to);
    Frames(1);
}

Node* EditorFixture::Place(int id) {
    const auto& configs = scene->elementConfigs;
    int index = -1;
    for (size_t i = 0; i < configs.size(); ++i)
        if (configs[i].id == id) index = static_cast<int>(i);
    EXPECT_GE(index, 0) << "no catalogue entry " << id;
    if (index < 0) return nullptr;
    // Brings the entry into view and gives the list two frames to settle before its node is asked
    // for and tapped.
    scene->mLoopListView->ScrollToIndex(index);
    Frames(2);
    Node* item = scene->mLoopListView->ItemNode(index);
    EXPECT_TRUE(item);
    if (!item) return nullptr;
    const size_t before = scene->elements.size();
    Tap(item);
    EXPECT_EQ(scene->elements.size(), before + 1) << "tapping entry " << id << " placed nothing";
    return scene->elements.size() > before ? scene->elements.back() : nullptr;
}

Node* EditorFixture::Handle(const std::string& path) const {
    return scene->ndEditor ? scene->ndEditor->Find("Content/" + path) : nullptr;
}

// Walks down from the top of the stack and skips entries whose node is gone.
Node* EditorFixture::TopDialog() const {
    auto& stack = DialogManager::Instance().dialogStack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (Node* n = it->get()) return n;
    return nullptr;
}

std::string EditorFixture::NoticeText() const {
    Node* top = TopDialog();
    auto* notice = top ? top->GetComponent<NoticeComponent>() : nullptr;
    return notice && notice->lblInfo ? notice->lblInfo->text() : std::string();
}

// The wait for the opening animation ends after 120 frames at the latest. The assertions return
// from this helper alone, so the calling test carries on after a failure here.
void EditorFixture::TapDialog(const std::string& path) {
    Node* top = TopDialog();
    ASSERT_TRUE(top) << "no dialog open";
    // Dialogs open with a short scale animation; tap once it has settled.
    for (int i = 0; i < 120 && top->localScale().x != 1.0f; ++i) Frames(1);
    Node* button = top->Find(path);
    ASSERT_TRUE(button) << "no " << path << " in " << top->name();
    Tap(button);
}

// A local position, so it is in level units just for nodes placed directly under the level.
Vec2 EditorFixture::LevelPos(const Node* n) const {
    return n->localPosition().xy();
}

engine::Rect EditorFixture::Bounds(const Node* n) const {
    return Utils::GetRectTransformBounds(n);
}

Vec2 EditorFixture::Area() const {
    return scene->ndLevel->Size();
}

EditorComponent* EditorFixture::Editor() const {
    return scene->editor();
}

}  // namespace vorbel
