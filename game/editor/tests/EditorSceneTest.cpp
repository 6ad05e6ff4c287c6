// The editor scene end to end through injected touches: placing from the palette,
// selecting, copying and deleting, the element-count rule, trying and what comes back
// after a try, leaving, and opening a server level.
#include <cmath>

#include "EditorTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "game/editor/DynamicEditorComponent.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/GravityEditorComponent.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/editor/VorbelTryFailComponent.h"
#include "game/editor/VorbelTrySuccessComponent.h"
#include "game/gameplay/ElementComponent.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/level/LevelContentJson.h"
#include "game/shell/DialogManager.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Vec2;

// Catalogue ids, which Place looks up in elementConfigs; they are not positions in the palette
// list.
constexpr int kBalloon = 1, kWall = 2, kBlock = 4;

// Starts each test with an editor scene that has a player but no pieces. Pieces are placed through
// injected touches, and the player is kept apart from scene->elements, so it does not count
// towards the sizes checked here.
class EditorSceneTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open());
    }
    // Blocks at the centre until the scene holds `count` pieces.
    void FillTo(size_t count) {
        while (scene->elements.size() < count) Place(kBlock);
    }
    // The drag starts at the piece's own position, so another piece lying over that point could
    // take the touch instead.
    void MovePiece(Node* n, Vec2 to) { Drag(ScreenOf(n), ScreenOfLevel(to)); }
    // Checks the game loop and the flag together, because leaving a try must clear both.
    bool Trying() const { return scene->gameComp != nullptr && scene->isTryingLevel; }
};

TEST_F(EditorSceneTest, PlacingFromThePaletteSelectsTheNewPiece) {
    EXPECT_TRUE(scene->player);
    EXPECT_EQ(LevelPos(scene->player.get()), (Vec2{-200, 0}));
    std::vector<Vec2> balloons;
    // Balloons land at random whole-number offsets from -10 to 9 on both axes, whereas the wall
    // below must land exactly at the centre. The fixture's fixed random seed keeps the check that
    // some differ repeatable.
    for (int i = 0; i < 6; ++i) balloons.push_back(LevelPos(Place(kBalloon)));
    bool someDiffer = false;
    for (Vec2 p : balloons) {
        for (float c : {p.x, p.y}) {
            EXPECT_GE(c, -10);
            EXPECT_LE(c, 9);
            EXPECT_EQ(c, std::floor(c));
        }
        someDiffer = someDiffer || !(p == balloons[0]);
    }
    EXPECT_TRUE(someDiffer);
    Node* wall = Place(kWall);
    ASSERT_TRUE(wall);
    EXPECT_EQ(LevelPos(wall), (Vec2{0, 0}));
    auto* marker = wall->GetComponent<ElementComponent>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->config.id, kWall);
    EXPECT_TRUE(marker->gravity);
    EXPECT_FALSE(marker->param);
    EXPECT_EQ(Editor()->target.get(), wall);
    EXPECT_TRUE(Editor()->contentShown());
    EXPECT_EQ(scene->elements.size(), 7u);
}

TEST_F(EditorSceneTest, ATouchWhereTwoPiecesOverlapSelectsTheOnePlacedLast) {
    Node* first = Place(kBlock);
    Node* second = Place(kWall);
    // Selects the first piece again, so the tap must change the selection itself rather than find
    // the second piece still selected from its placement.
    scene->AddToEditor(first);
    Tap(ScreenOfLevel({30, 0}));  // inside both
    EXPECT_EQ(Editor()->target.get(), second);
    Tap(ScreenOfLevel({40, 40}));  // only inside the block, clear of the wall's grips
    EXPECT_EQ(Editor()->target.get(), first);
}

TEST_F(EditorSceneTest, CopyPlacesAlignedPiecesBesideAndSelectsTheCopy) {
    Node* block = Place(kBlock);
    Tap(Handle("Buttons/Copy"));
    ASSERT_EQ(scene->elements.size(), 2u);
    Node* copy = scene->elements.back();
    EXPECT_NE(copy, block);
    // The copy of an aligned block sits 0.85 of its width along, 85 units for a width of 100, so
    // the two overlap by 15.
    EXPECT_NEAR(LevelPos(copy).x, 100 * 0.85f, 0.01f);
    EXPECT_NEAR(LevelPos(copy).y, 0, 0.01f);
    EXPECT_EQ(Editor()->target.get(), copy);
    // A resized block is copied at its template's size.
    Node* grip = Handle("Scale/Center/Right");
    // A layout unit is 1/100 of a world unit, so 40 of them times PixelsPerUnit times 0.01 is the
    // drag length in screen pixels.
    Drag(ScreenOf(grip), ScreenOf(grip) + Vec2{40 * E().camera().PixelsPerUnit() * 0.01f, 0});
    ASSERT_GT(copy->Size().x, 100);
    Tap(Handle("Buttons/Copy"));
    EXPECT_EQ(scene->elements.back()->Size(), (Vec2{100, 100}));
    // A plain piece goes 50 units to the right.
    Node* circle = Place(5);  // not aligned
    Tap(Handle("Buttons/Copy"));
    EXPECT_NEAR(LevelPos(scene->elements.back()).x, LevelPos(circle).x + 50, 0.01f);
    // A wall that would reach past the border is copied against it.
    Node* wall = Place(kWall);
    Tap(Handle("Buttons/Copy"));
    EXPECT_NE(scene->elements.back(), wall);
    // The copy's centre stops 120 units short of the right border, half the wall's length.
    EXPECT_NEAR(LevelPos(scene->elements.back()).x, Area().x / 2 - 120, 0.01f);
}

TEST_F(EditorSceneTest, DeletingOneOfSeveralSelectsTheLastOfTheList) {
    Node* a = Place(kBlock);
    MovePiece(a, {-200, 300});
    Place(kWall);
    Node* c = Place(kBlock);
    MovePiece(c, {200, -300});
    // Makes the first piece the target, so that the test deletes it and not the last one placed;
    // the selection then falls to c, the end of the list.
    scene->AddToEditor(a);
    Tap(Handle("Buttons/Delete"));
    Frames(1);
    ASSERT_EQ(scene->elements.size(), 2u);
    EXPECT_EQ(Editor()->target.get(), c);
    // No reselection is needed between these taps, since a deletion leaves another piece selected
    // until the list is empty.
    Tap(Handle("Buttons/Delete"));
    Tap(Handle("Buttons/Delete"));
    EXPECT_TRUE(scene->elements.empty());
    EXPECT_FALSE(Editor()->contentShown());
}

TEST_F(EditorSceneTest, ATryNeedsSixToFiftyPieces) {
    struct Case {
        size_t pieces;
        const char* notice;
    } cases[] = {{5, "A minimum of 6 elements is required to play!"},
                 {51, "There are too many elements, please delete some!"},
                 {6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        ASSERT_TRUE(Open());
        if (c.pieces > 10) {
            // Placing fifty pieces through the palette adds nothing to the rule under test.
            Node* block = Place(kBlock);
            while (scene->elements.size() < c.pieces) scene->CopyElement(block, {0, 0});
        } else {
            FillTo(c.pieces);
        }
        Tap(scene->ndTry);
        Seconds(0.2f);
        EXPECT_EQ(NoticeText(), c.notice);
        EXPECT_EQ(Trying(), c.pieces == 6);
        EXPECT_EQ(scene->ndRefresh->activeSelf(), c.pieces == 6);
        // Removes the notice of a refused try before the next case reads its own.
        DialogManager::Instance().CloseAll();
    }
}

TEST_F(EditorSceneTest, DuringATryNothingIsPlacedOrCopied) {
    FillTo(6);
    Tap(scene->ndTry);
    Seconds(0.2f);
    ASSERT_TRUE(Trying());
    // Brings the first entry into view, so that the tap below really reaches the palette and is
    // refused because of the try, not for lack of a target.
    scene->mLoopListView->ScrollToIndex(0);
    Frames(2);
    Node* entry = scene->mLoopListView->ItemNode(0);
    ASSERT_TRUE(entry);
    Tap(entry);
    // Calls the copy directly, since the frame that holds the copy button is hidden during a try.
    scene->CopyElement(scene->elements.front(), {100, 100});
    EXPECT_EQ(scene->elements.size(), 6u);
    EXPECT_FALSE(scene->ndEditor->activeSelf());
}

TEST_F(EditorSceneTest, AMoverSetInItsDialogMovesInTheTry) {
    Node* mover = Place(kBlock);
    MovePiece(mover, {100, 250});
    Tap(Handle("Buttons/Params"));
    Node* dialog = TopDialog();
    ASSERT_TRUE(dialog && dialog->GetComponent<DynamicEditorComponent>());
    TapDialog("Panel/Directions/Right");
    // The right end of each slider: the largest value.
    for (const char* slider : {"Panel/MoveDistance/Slider", "Panel/MoveSpeed/Slider"}) {
        Node* s = dialog->Find(slider);
        ASSERT_TRUE(s);
        // 0.45 of the width from the centre is just inside the right end of the slider, so the
        // touch still hits it.
        Tap(ScreenOf(s) + Vec2{s->Size().x * 0.45f * E().camera().PixelsPerUnit() * 0.01f, 0});
    }
    TapDialog("Panel/Ok");
    EXPECT_FALSE(TopDialog());
    auto* marker = mover->GetComponent<ElementComponent>();
    ASSERT_TRUE(marker && marker->param);
    EXPECT_EQ(marker->param->moveDirection, Direction::Right);
    EXPECT_GT(marker->param->moveDistance, 200);
    EXPECT_GT(marker->param->moveSpeed, 200);
    FillTo(6);
    Tap(scene->ndTry);
    Seconds(0.2f);
    ASSERT_TRUE(Trying());
    // Fetched from the list again instead of through mover, so the check follows the piece that
    // the try actually plays.
    Node* built = scene->elements.front();
    const Vec2 start = built->position().xy();
    Seconds(0.5f);
    EXPECT_GT(built->position().x, start.x + 0.5f);  // world units: more than 50 layout units right
    EXPECT_NEAR(built->position().y, start.y, 1e-4f);
}

TEST_F(EditorSceneTest, AWonTryOpensTheSuccessDialogWithPlayableContent) {
    // A balloon straight above the start player, every other piece out of the way.
    Node* balloon = Place(kBalloon);
    MovePiece(balloon, {-200, 250});
    FillTo(6);
    Tap(scene->ndTry);
    Seconds(0.2f);
    ASSERT_TRUE(Trying());
    Node* ball = scene->player.get();
    ASSERT_TRUE(ball);
    const Vec2 mark = ScreenOf(ball);
    // The balloon was moved to x = -200, the player's own x, so a drag straight up aims the shot
    // at it. The length of 95 layout units is turned into pixels by the same factor as in the
    // resize drag.
    Drag(mark, mark + Vec2{0, 95 * E().camera().PixelsPerUnit() * 0.01f});
    Seconds(4);
    Node* dialog = TopDialog();
    ASSERT_TRUE(dialog);
    auto* win = dialog->GetComponent<VorbelTrySuccessComponent>();
    ASSERT_TRUE(win);
    auto content = ParseLevelContent(win->data);
    ASSERT_TRUE(content);
    // Six pieces plus the player, which the written content does include.
    EXPECT_EQ(content->elements.size(), 7u);
    ASSERT_TRUE(content->hints);
    EXPECT_FALSE(content->hints->empty());
    EXPECT_LE(content->hints->size(), kMaxHintPoints);
    // The content plays and wins again with its own recorded shot.
    ShotRequest replay;
    // The replay takes its shot from the hint stored in the content, so both the pieces and the
    // recorded aim must survive writing and parsing to win again.
    replay.content = win->data;
    replay.fromHint = true;
    std::string error;
    auto result = PlayShot(replay, &error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->result, "win");
}

TEST_F(EditorSceneTest, ALostTryThenContinueRestoresEveryPieceAsItWas) {
    Node* balloon = Place(kBalloon);
    MovePiece(balloon, {150, 300});
    GravityEditorComponent::CreateAndPop(true, nullptr);  // a dialog in between changes nothing
    DialogManager::Instance().CloseAll();
    scene->AddToEditor(balloon);
    Tap(Handle("Buttons/Params"));
    ASSERT_TRUE(TopDialog() && TopDialog()->GetComponent<GravityEditorComponent>());
    TapDialog("Panel/Choices/Off");
    TapDialog("Panel/Ok");
    Node* mover = Place(kWall);
    MovePiece(mover, {0, -300});
    auto param = std::make_shared<const ElementParam>(ElementParam{45, Direction::Down, 60, 30});
    mover->GetComponent<ElementComponent>()->param = param;
    FillTo(6);
    // Snapshot for the comparison after Continue. The player comes first in it, so index 1 is the
    // balloon whose gravity was switched off, while scene->elements[1] further down is the wall.
    const std::vector<ElementData> before = scene->BuildElementDatas();
    EXPECT_FALSE(before[1].gravity);
    Tap(scene->ndTry);
    Seconds(0.2f);
    ASSERT_TRUE(Trying());
    Tap(scene->ndRefresh);  // give up before the shot
    Node* dialog = TopDialog();
    ASSERT_TRUE(dialog && dialog->GetComponent<VorbelTryFailComponent>());
    TapDialog("Panel/Continue");
    EXPECT_FALSE(scene->isTryingLevel);
    EXPECT_FALSE(scene->gameComp);
    EXPECT_TRUE(scene->ndTry->activeSelf());
    EXPECT_FALSE(scene->ndRefresh->activeSelf());
    EXPECT_EQ(scene->BuildElementDatas(), before);
    EXPECT_EQ(Editor()->target.get(), scene->elements.back());
    // The pieces are the editor's again: they are dragged, not played.
    Node* wall = scene->elements[1];
    MovePiece(wall, {-100, -300});
    EXPECT_NEAR(LevelPos(wall).x, -100, 0.5f);
}

TEST_F(EditorSceneTest, RetryRebuildsAndTriesAgain) {
    FillTo(6);
    Tap(scene->ndTry);
    Seconds(0.2f);
    Tap(scene->ndRefresh);
    TapDialog("Panel/Retry");
    Seconds(0.2f);
    ASSERT_TRUE(Trying());
    std::vector<GameComponent*> loops;
    // Searches the whole game view rather than reading scene->gameComp, because that pointer would
    // not reveal a second loop left beside the new one.
    scene->ndGameView->GetComponentsInChildren(loops);
    EXPECT_EQ(loops.size(), 1u);  // the lost try's loop is gone
    EXPECT_EQ(scene->elements.size(), 6u);
    EXPECT_EQ(scene->gameComp->gameStep, GameStep::Aim);
}

TEST_F(EditorSceneTest, LeavingAsksFirstAndQuitDiscardsTheLevel) {
    // An empty lobby is enough, because the test checks where Quit leads and not what the lobby
    // shows.
    E().scenes().Register(VorbelEditorScene::kLobbyScene, [](engine::Scene&) {});
    Place(kWall);
    Tap(scene->ndBack);
    EXPECT_EQ(NoticeText(), "The level is being created, do you want to exit?");
    TapDialog("Panel/TwoButtons/Yes");  // Stay
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(scene->elements.size(), 1u);
    Tap(scene->ndBack);
    TapDialog("Panel/TwoButtons/No");  // Quit
    Frames(2);
    EXPECT_EQ(E().scenes().active()->name(), VorbelEditorScene::kLobbyScene);
    // The static pointer must be cleared along with the scene, or later code could reach the
    // discarded editor through it.
    EXPECT_FALSE(VorbelEditorScene::Instance);
}

TEST_F(EditorSceneTest, AServerLevelOpensForEditingOrLeavesWithANotice) {
    StorageData level;
    // Element 0 keeps its default id and becomes the player, so the three elements of the content
    // end up as two in scene->elements, shifted by one.
    level.elements.resize(3);
    level.elements[0].pos = {-100, -200};
    level.elements[1].id = kWall;
    level.elements[1].pos = {0, 100};
    level.elements[1].size = ContentPair{300, 30};
    level.elements[1].moveDistance = 40;
    level.elements[2].id = kBalloon;
    level.elements[2].pos = {50, 50};
    ServerLevelConfig server;
    server.content = WriteLevelContent(level);
    // As from the lobby: the level is chosen while another scene is on.
    E().scenes().LoadSceneNow("Empty");
    challenges.editServerConfig = server;
    ASSERT_TRUE(Open());
    ASSERT_EQ(scene->elements.size(), 2u) << NoticeText();
    EXPECT_EQ(LevelPos(scene->player.get()), (Vec2{-100, -200}));
    EXPECT_EQ(scene->elements[0]->Size(), (Vec2{300, 30}));
    EXPECT_EQ(scene->elements[0]->GetComponent<ElementComponent>()->param->moveDistance, 40);
    EXPECT_EQ(Editor()->target.get(), scene->elements[1]);
    EXPECT_FALSE(TopDialog());

    // One text is not JSON at all; the other is well-formed JSON but holds a single element with
    // id 0. Both must leave the editor without pieces and with a notice open.
    for (const char* bad : {"not json", R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]}]})"}) {
        SCOPED_TRACE(bad);
        server.content = bad;
        E().scenes().LoadSceneNow("Empty");
        challenges.editServerConfig = server;
        ASSERT_TRUE(Open());
        EXPECT_TRUE(scene->elements.empty());
        EXPECT_FALSE(NoticeText().empty());
    }
    // Acts on the notice of the last bad level, which is still open; confirming it leaves the
    // editor.
    TapDialog("Panel/OneButton/Ok");
    Frames(2);
    EXPECT_NE(E().scenes().active()->name(), "Vorbel_EditorScene");
}

}  // namespace
}  // namespace vorbel
