// Undo and redo: the history on its own, and a long random edit session through the
// editor's real input, undone and redone step by step against the content recorded on
// the way.
#include <random>
#include <set>

#include "EditorTestSupport.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/EditorGeometry.h"
#include "game/editor/EditorHistory.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/gameplay/ElementComponent.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Vec2;

constexpr int kBalloon = 1, kWall = 2, kBlock = 4;

// Builds a two-piece content in which only the second piece's x varies, so a test can tell states
// apart by one number: Content(50) is the state after the 50th recorded step.
std::vector<ElementData> Content(float x) {
    std::vector<ElementData> c(2);
    c[1].id = kBlock;
    c[1].pos = {x, 0};
    return c;
}

// Records 250 steps that each move x on by one. Undoing kMaxSteps of them must end at Content(50),
// so the first 50 steps were dropped and the limit works out at 200.
TEST(EditorHistory, KeepsTheLatestStepsAndDropsRedoOnANewChange) {
    EditorHistory h;
    h.Reset(Content(0));
    EXPECT_FALSE(h.Record(-1, Content(0), 0));  // no change, no step
    for (int i = 1; i <= 250; ++i) ASSERT_TRUE(h.Record(i - 1, Content(static_cast<float>(i)), i));
    EXPECT_EQ(h.undoCount(), EditorHistory::kMaxSteps);
    const EditorState* s = nullptr;
    for (size_t i = 0; i < EditorHistory::kMaxSteps; ++i) s = h.Undo();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->content, Content(50));  // the oldest step kept: 50 to 51
    EXPECT_EQ(s->selected, 50);
    // An undo with nothing left returns null and must not move the position, or the redo below
    // would not give Content(51).
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(h.Redo()->content, Content(51));
    EXPECT_EQ(h.redoCount(), EditorHistory::kMaxSteps - 1);
    // One redo has led back to Content(51) with 199 steps still ahead. Recording a different
    // content there discards them all and becomes the next step to undo.
    EXPECT_TRUE(h.Record(0, Content(-1), 0));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Undo()->content, Content(51));
}

class EditorHistoryTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open());
    }
    // The kind RandomEdit drew last, for failure messages and for changedBy. It keeps the drawn
    // number even when a placing falls through to a move.
    int lastKind = -1;
    float Px(float units) { return units * E().camera().PixelsPerUnit() * 0.01f; }
    // The pieces as level content text. Comparing these strings compares whole states, so any lost
    // or altered field that gets written shows up.
    std::string Text() const {
        return WriteLevelContent(StorageData{scene->BuildElementDatas(), std::nullopt});
    }
    bool Enabled(Node* n) const { return n->GetComponent<engine::Button>()->interactable(); }
    // In a 640 by 880 area these ranges reach 20 units past each side, so some drops also exercise
    // the border clamp. The braces fix the order of the two draws, x before y.
    Vec2 RandomPoint(std::mt19937& rng) {
        std::uniform_real_distribution<float> x(-340, 340), y(-460, 460);
        return {x(rng), y(rng)};
    }

    // One random edit through the screen: a tap on the palette or a handle button, a
    // drag of a piece, a grip, an arrow or the start player, a dialog's OK, the snap switch.
    void RandomEdit(std::mt19937& rng) {
        static constexpr int kIds[] = {kBalloon, kWall, 3, kBlock, 5, 6, 7, 8, 9};
        // Read before the edit: the handles can only be tapped while they are shown on a target,
        // so the kinds that need them do nothing otherwise.
        const bool selected = Editor()->contentShown() && Editor()->target;
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        lastKind = kind;
        switch (kind) {
            case 0:
            case 1:
                // From 30 pieces on, a placing becomes a move instead, which leaves room below the
                // limit of 50 for the copies of kind 3.
                if (scene->elements.size() < 30) {
                    Place(kIds[std::uniform_int_distribution<size_t>(0, std::size(kIds) - 1)(rng)]);
                    return;
                }
                [[fallthrough]];
            case 2: {
                // With no pieces, size() - 1 would wrap around to a huge index.
                if (scene->elements.empty()) return;
                Node* piece =
                    scene
                        ->elements[std::uniform_int_distribution<size_t>(0, scene->elements.size() - 1)(rng)];
                Drag(ScreenOf(piece), ScreenOfLevel(RandomPoint(rng)), 5);
                return;
            }
            case 3:
                if (selected) Tap(Handle("Buttons/Copy"));
                return;
            case 4:
                // Deletes only from four pieces up, so a delete leaves at least three for later
                // edits to work on.
                if (selected && scene->elements.size() > 3) Tap(Handle("Buttons/Delete"));
                return;
            case 5: {
                if (!selected) return;
                std::vector<Node*> grips;
                // Which grips are active depends on the piece, and some pieces show none, so the
                // choice is made among the active ones only.
                for (Node* g : Editor()->grids)
                    if (g->activeInHierarchy()) grips.push_back(g);
                if (grips.empty()) return;
                Node* g = grips[std::uniform_int_distribution<size_t>(0, grips.size() - 1)(rng)];
                std::uniform_real_distribution<float> d(-80, 120);
                Drag(ScreenOf(g), ScreenOf(g) + Vec2{Px(d(rng)), Px(d(rng))}, 5);
                return;
            }
            case 6: {
                if (!selected) return;
                Node* arrow = Handle("Arrows/TopRight");
                std::uniform_real_distribution<float> d(-90, 90);
                Drag(ScreenOf(arrow), ScreenOf(arrow) + Vec2{Px(d(rng)), Px(d(rng))}, 5);
                return;
            }
            case 7: {
                if (!selected) return;
                // Balloons get an on/off choice and the others a direction, so the kind is read
                // first to know which buttons the dialog will have.
                const bool balloon = Editor()->elementComp && Editor()->elementComp->config.id == kBalloon;
                Tap(Handle("Buttons/Params"));
                if (balloon) {
                    TapDialog(rng() % 2 ? "Panel/Choices/Off" : "Panel/Choices/On");
                } else {
                    static constexpr const char* kDirections[] = {
                        "Panel/Directions/Left", "Panel/Directions/Right", "Panel/Directions/Up",
                        "Panel/Directions/Down"};
                    TapDialog(kDirections[rng() % 4]);
                }
                TapDialog("Panel/Ok");
                Frames(30);  // the dialog's close, then its answer
                return;
            }
            case 8:
                Drag(ScreenOf(scene->player.get()), ScreenOfLevel(RandomPoint(rng)), 5);
                return;
            default:
                // Toggling snap is no step, but it changes where later drags land, so the session
                // mixes snapped and free edits.
                if (rng() % 3 == 0) Tap(scene->ndSnap);
                return;
        }
    }

    // After every undo and redo: the count shown, every piece inside the area, no balloon
    // under the item buttons, at most 50 pieces, and the buttons' state.
    void ExpectRulesHold() {
        EXPECT_EQ(scene->lblCount->text(), std::to_string(scene->elements.size()) + " / 50");
        EXPECT_LE(scene->elements.size(), VorbelEditorScene::kMaxElements);
        const Vec2 half = Area() * 0.5f;
        for (Node* n : scene->elements) {
            const engine::Rect b = Bounds(n);
            EXPECT_TRUE(b.xMin() >= -half.x - 0.01f && b.xMax() <= half.x + 0.01f &&
                        b.yMin() >= -half.y - 0.01f && b.yMax() <= half.y + 0.01f)
                << n->name() << " leaves the area: x " << b.xMin() << ".." << b.xMax() << ", y " << b.yMin()
                << ".." << b.yMax() << ", turned " << n->localRotation();
            if (n->GetComponent<ElementComponent>()->config.id == kBalloon) {
                // No tolerance is needed here: KeepOutOfItemButtons stops 0.01 short, so a balloon
                // 72 wide pushed out to the left sits at x 213.99 with its edge at 249.99, against
                // a border at 250.
                EXPECT_FALSE(editor_geometry::OverItemButtons(b)) << "a balloon under the item buttons";
            }
        }
        EXPECT_EQ(Enabled(scene->ndUndo), scene->history.CanUndo());
        EXPECT_EQ(Enabled(scene->ndRedo), scene->history.CanRedo());
    }
};

TEST_F(EditorHistoryTest, ALongRandomSessionUndoesAndRedoesStepByStep) {
    // The fixed seed makes a failure repeatable. Adding, removing or reordering a draw changes
    // every edit after it, and with that which kinds end up in changedBy.
    std::mt19937 rng(2027);
    // recorded[i] is the text after i steps, so between edits its size is undoCount() + 1.
    std::vector<std::string> recorded{Text()};
    EXPECT_FALSE(Enabled(scene->ndUndo));
    EXPECT_FALSE(Enabled(scene->ndRedo));
    bool tried = false;
    std::set<int> changedBy;  // the kinds of edit that made a step
    // Stops at 121 texts, which is 120 steps. That stays below kMaxSteps, so no step is dropped
    // and undo can get back to recorded[0].
    while (recorded.size() <= 120) {
        RandomEdit(rng);
        const size_t steps = scene->history.undoCount();
        // Every change is exactly one step; what made no step changed nothing.
        ASSERT_LE(steps, recorded.size());
        if (steps == recorded.size()) {
            recorded.push_back(Text());
            // Kinds 0 and 1 are both placing, so they count as one.
            changedBy.insert(lastKind == 1 ? 0 : lastKind);
        }
        ASSERT_EQ(Text(), recorded.back()) << "a change that made no step, after step " << steps;
        ExpectRulesHold();
        // Failed checks inside the helpers do not end this test by themselves; stopping here names
        // the first edit that broke a rule.
        ASSERT_FALSE(HasFailure()) << "after step " << steps << ", edit " << lastKind;
        if (!tried && scene->elements.size() >= 6) {
            // A try and Continue keep the history.
            tried = true;
            Tap(scene->ndTry);
            Seconds(0.2f);
            ASSERT_TRUE(scene->isTryingLevel);
            Tap(scene->ndRefresh);
            TapDialog("Panel/Continue");
            ASSERT_FALSE(scene->isTryingLevel);
            EXPECT_EQ(Text(), recorded.back());
            EXPECT_EQ(scene->history.undoCount() + 1, recorded.size());
            ExpectRulesHold();
        }
    }
    ASSERT_TRUE(tried);
    // Place, move, copy, delete, resize, rotate, a dialog's OK, the start player.
    EXPECT_EQ(changedBy, (std::set<int>{0, 2, 3, 4, 5, 6, 7, 8}));
    // The condition tests i before lowering it, so with 121 texts the body runs from 119 down to 0
    // without the unsigned index wrapping.
    for (size_t i = recorded.size() - 1; i-- > 0;) {
        SCOPED_TRACE("undo to " + std::to_string(i));
        Tap(scene->ndUndo);
        ASSERT_EQ(Text(), recorded[i]);
        ExpectRulesHold();
    }
    Tap(scene->ndUndo);  // nothing left: nothing happens
    EXPECT_EQ(Text(), recorded.front());
    for (size_t i = 1; i < recorded.size(); ++i) {
        SCOPED_TRACE("redo to " + std::to_string(i));
        Tap(scene->ndRedo);
        ASSERT_EQ(Text(), recorded[i]);
        ExpectRulesHold();
    }
}

TEST_F(EditorHistoryTest, UndoSelectsThePieceItChanged) {
    Node* a = Place(kWall);
    Drag(ScreenOf(a), ScreenOfLevel({0, 250}), 5);
    Place(kBlock);
    Node* c = Place(kBlock);
    Drag(ScreenOf(c), ScreenOfLevel({0, -250}), 5);
    // Moved a, then selected the block c by a tap (which is no step).
    Drag(ScreenOf(a), ScreenOfLevel({100, 300}), 5);
    // The selection is now c while the latest step moved a, so the first undo must change the
    // selection to pass.
    Tap(scene->elements[2]);
    ASSERT_EQ(Editor()->target.get(), scene->elements[2]);
    // The cases run in sequence, each from the state the one before left. The last one removes c,
    // leaving a and the first block.
    struct Case {
        const char* name;
        bool undo;
        int selected;  // index into the pieces
        Vec2 aAt;
    } cases[] = {
        {"undo the move of a", true, 0, {0, 250}},
        {"redo it", false, 0, {100, 300}},
        {"undo it again", true, 0, {0, 250}},
        {"undo c's move", true, 2, {0, 250}},
        {"undo c's placing: the one selected before", true, 1, {0, 250}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Tap(k.undo ? scene->ndUndo : scene->ndRedo);
        ASSERT_TRUE(Editor()->contentShown());
        // Pieces are looked up by index rather than through a and c, so the check does not rely on
        // nodes surviving an undo.
        EXPECT_EQ(Editor()->target.get(), scene->elements[static_cast<size_t>(k.selected)]);
        EXPECT_EQ(LevelPos(scene->elements[0]), k.aAt);
    }
    // A deleted piece comes back where it was in the list, selected.
    Tap(scene->elements[0]);
    Tap(Handle("Buttons/Delete"));
    ASSERT_EQ(scene->elements.size(), 1u);
    Tap(scene->ndUndo);
    ASSERT_EQ(scene->elements.size(), 2u);
    EXPECT_EQ(Editor()->target.get(), scene->elements[0]);
    // The block was alone at index 0 after the delete, so finding the wall there shows it was put
    // back in front, not appended.
    EXPECT_EQ(scene->elements[0]->GetComponent<ElementComponent>()->config.id, kWall);
}

TEST_F(EditorHistoryTest, LeavingTheEditorForgetsTheHistory) {
    E().scenes().Register(VorbelEditorScene::kLobbyScene, [](engine::Scene&) {});
    Place(kWall);
    ASSERT_TRUE(scene->history.CanUndo());
    // Loading the editor scene again stands for leaving and returning: history, undo button and
    // pieces must all start empty.
    ASSERT_TRUE(Open());
    EXPECT_FALSE(scene->history.CanUndo());
    EXPECT_FALSE(Enabled(scene->ndUndo));
    EXPECT_TRUE(scene->elements.empty());
}

}  // namespace
}  // namespace vorbel
