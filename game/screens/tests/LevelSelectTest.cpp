// The level-select scene from its real templates, headless, with the shipped level table
// unless a test writes its own.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PageView.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/screens/RegisterLevelSelect.h"
#include "game/screens/VorbelLevelItemComponent.h"
#include "game/screens/VorbelLevelPageComponent.h"
#include "game/screens/VorbelLevelScene.h"
#include "game/screens/tests/ScreenServices.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Vec2;

// Runs the level select through the engine's own scene loader, injected touches and fixed frames,
// then reads the component's public fields. Open() has to succeed first: it sets `scene`, which
// LoadedPages, Cell and Swipe dereference without a check. Loading another scene, by a tap or a
// second Open(), leaves the old pointer and the nodes reached through it stale.
class LevelSelectTest : public DataTest {
protected:
    // Components are registered before a scene is loaded, because the templates refer to them by
    // type name. The installed host is remembered before the scripted one replaces it, so that
    // TearDown can put it back.
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterLevelSelectComponents();
        previousHost = AndroidUtils::InstalledHost();
        AndroidUtils::UseHost(host);
        UseAssetRoots({});
        engine::EventSystem::Ensure();
    }
    // Undoes what lives in process-wide singletons: a test may have swapped the asset roots for
    // its own folder or added a template under a shipped name, and the next test must see neither.
    void TearDown() override {
        DataTest::TearDown();
        AndroidUtils::UseHost(previousHost);
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        engine::TemplateLibrary::Get().Clear();
    }

    // Asset roots: the test's own folder (when given) before the shipped assets.
    void UseAssetRoots(const std::string& own) {
        std::vector<std::string> roots;
        if (!own.empty()) roots.push_back(own);
        roots.push_back(VORBEL_GENERATED_ASSETS);
        roots.push_back(VORBEL_SOURCE_ASSETS);
        engine::Paths::SetAssetRoots(roots);
        // Has to follow SetAssetRoots, since the level table is read through the roots; this is
        // how a table written by UseLevelCount takes effect.
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
    }
    // A level table of `count` levels in the test's folder.
    void UseLevelCount(int count) {
        auto root = dir_ / "assets";
        std::filesystem::create_directories(root / "Vorbel/Config");
        std::string levels = "[";
        // The comma goes before each entry but the first: a count of 2 gives [{"id":1},{"id":2}].
        for (int i = 1; i <= count; ++i)
            levels += (i > 1 ? "," : "") + ("{\"id\":" + std::to_string(i) + "}");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before UseAssetRoots reads it back.
        std::ofstream(root / "Vorbel/Config/LevelConfigs.json") << levels << "]";
        UseAssetRoots(root.string());
    }

    // The player level is set before the load because the scene picks its opening page from it.
    // Returns null when the canvas or its component is missing. The load is checked with EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value, so callers assert
    // on the result.
    VorbelLevelScene* Open(int playerLevel) {
        PlayerMan::Instance().ForceSetLevel(playerLevel);
        EXPECT_TRUE(E().scenes().LoadSceneNow("Vorbel_LevelScene"));
        Frames(1);
        Node* canvas = E().scenes().FindNode("Canvas");
        scene = canvas ? canvas->GetComponent<VorbelLevelScene>() : nullptr;
        return scene;
    }
    // Sixty frames make one second of game time, so Frames(30) is half a second.
    void Frames(int n) { E().RunFrames(n, 1.0f / 60.0f); }

    std::vector<int> LoadedPages() const {
        std::vector<int> out;
        for (int i = 0; i < scene->pageCount(); ++i)
            if (scene->page(i)->loaded) out.push_back(i);
        return out;
    }
    VorbelLevelItemComponent* Cell(int page, int idx) const { return scene->page(page)->items().at(idx); }
    Vec2 ScreenOf(Node* n) { return E().camera().WorldToScreen(n->position().xy()); }
    // Press and release over the node; the click runs in the release frame.
    void Tap(Node* n) {
        // Taken once, before the press: the click may change the scene and destroy the node, so
        // `n` is not touched again.
        Vec2 at = ScreenOf(n);
        E().input().Press(0, at);
        Frames(1);
        E().input().Release(0, at);
        Frames(1);
    }
    // Voices of that sound still playing (they are kept across scene loads until they end;
    // the button clip lasts several frames).
    int Playing(const std::string& sound) {
        int n = 0;
        // A voice being destroyed can still be listed among the roots, so it is left out of the
        // count.
        for (auto& root : E().scenes().persistent().roots())
            if (root->name() == "Sounds/" + sound && !root->destroying()) ++n;
        return n;
    }
    // Drags the paged view by `dx` screen pixels in a few moves and lets go.
    void Swipe(float dx) {
        Vec2 at = ScreenOf(scene->pageView->node());
        E().input().Press(0, at);
        Frames(1);
        // With dx = 40 the finger is at 10, 20, 30 and 40 pixels in successive frames, and the
        // release comes at the last of these.
        for (int k = 1; k <= 4; ++k) {
            E().input().Move(0, at + Vec2{dx * k / 4.0f, 0});
            Frames(1);
        }
        E().input().Release(0, at + Vec2{dx, 0});
        Frames(1);
    }
    bool Interactable(engine::Button* b) const { return b->interactable(); }

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    std::shared_ptr<HostBridge> previousHost;
    ScreenServices services;
    // Not owned: it points into the scene loaded by the last Open().
    VorbelLevelScene* scene = nullptr;
};

// The expected page is (level - 1) / 6 held within the table: level 6 gives 0, level 7 gives 1,
// level 13 gives 2. The page and its direct neighbours are built, so two at either end and three
// in between.
TEST_F(LevelSelectTest, OpensOnThePlayersPageWithOnlyItAndItsNeighboursBuilt) {
    struct Case {
        int playerLevel;
        int page;
        std::vector<int> loaded;
        bool left, right;
    };
    // Six levels a page, from the shipped table: the last page may be short.
    const int levels = static_cast<int>(ConfigMan::Instance().levelConfigs.size());
    // Nineteen levels make four pages, which the level 13 case needs: page 2 must still have a
    // page 3 after it.
    ASSERT_GE(levels, 19);
    // Rounds up: 19 levels give 24 / 6 = 4 pages, 24 levels give 29 / 6 = 4, 25 levels give 5.
    const int pages = (levels + 5) / 6, last = pages - 1;
    // The last four rows lie outside the table or at its end. They must land on the first or last
    // page, and the largest int must do so without overflowing on the way.
    const Case cases[] = {
        {1, 0, {0, 1}, false, true},
        {6, 0, {0, 1}, false, true},
        {7, 1, {0, 1, 2}, true, true},
        {13, 2, {1, 2, 3}, true, true},
        {levels, last, {last - 1, last}, true, false},
        {levels + 1, last, {last - 1, last}, true, false},  // every level won
        {0, 0, {0, 1}, false, true},                        // damaged profile levels
        {2147483647, last, {last - 1, last}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player level " + std::to_string(c.playerLevel));
        ASSERT_TRUE(Open(c.playerLevel));
        ASSERT_EQ(scene->pageCount(), pages);
        EXPECT_EQ(scene->currentPageIndex, c.page);
        EXPECT_EQ(scene->currentPageView, scene->levelPageViews[c.page]);
        EXPECT_EQ(scene->pageView->currentPage(), c.page);
        // The page shown is the one in the view.
        EXPECT_NEAR(scene->levelPageContent->localPosition().x, -scene->currentPageView->localPosition().x,
                    0.01);
        EXPECT_EQ(LoadedPages(), c.loaded);
        // A built page holds six cells even when it has fewer levels; the surplus cells are
        // switched off, not left out.
        for (int i = 0; i < scene->pageCount(); ++i) {
            bool loaded = scene->page(i)->loaded;
            EXPECT_EQ(scene->page(i)->levelContainer->childCount(), loaded ? 6u : 0u) << "page " << i;
        }
        EXPECT_EQ(Interactable(scene->leftButton), c.left);
        EXPECT_EQ(Interactable(scene->rightButton), c.right);
    }
}

TEST_F(LevelSelectTest, CellsShowLabelsLocksAndStillPreviews) {
    ASSERT_TRUE(Open(3));
    Frames(1);  // the previews' deferred removals happen at the end of a frame
    for (int idx = 0; idx < 6; ++idx) {
        SCOPED_TRACE("cell " + std::to_string(idx));
        VorbelLevelItemComponent* cell = Cell(0, idx);
        int id = idx + 1;
        EXPECT_EQ(cell->lblLevel->text(), "LV" + std::to_string(id));
        // The player's own level counts as open, so at level 3 the first three cells are playable.
        bool locked = id > 3;
        EXPECT_EQ(cell->IsLocked(), locked);
        EXPECT_EQ(cell->spLock->activeSelf(), locked);
        // A locked cell gets no preview at all, so its container stays empty and the checks below
        // are skipped for it.
        EXPECT_EQ(cell->ndLevel->childCount(), locked ? 0u : 1u);
        if (locked) continue;
        Node* preview = cell->preview();
        ASSERT_TRUE(preview);
        EXPECT_FLOAT_EQ(preview->localScale().x, 0.2f);
        // Ball and balloons lose their bodies; what is left does not take part in the simulation.
        std::vector<engine::Rigidbody2D*> bodies;
        preview->GetComponentsInChildren(bodies, true);
        for (auto* b : bodies) EXPECT_FALSE(b->simulated()) << b->node()->name();
        for (auto& child : preview->children()) {
            if (child->CompareTag("Player")) {
                EXPECT_FALSE(child->GetComponent<engine::Rigidbody2D>());
            }
            EXPECT_NE(child->name(), "bg");
        }
    }
    // The cells sit on a 3 x 2 grid, the first row above.
    EXPECT_FLOAT_EQ(Cell(0, 0)->node()->localPosition().x, -240);
    EXPECT_FLOAT_EQ(Cell(0, 2)->node()->localPosition().x, 240);
    EXPECT_FLOAT_EQ(Cell(0, 0)->node()->localPosition().y, VorbelLevelPageComponent::ROW_SPACING / 2);
    // Three cells to a row: index 4 is row 4 / 3 = 1, column 4 % 3 = 1, so it lies in the lower
    // row.
    EXPECT_FLOAT_EQ(Cell(0, 4)->node()->localPosition().y, -VorbelLevelPageComponent::ROW_SPACING / 2);
}

// Page 1 starts at level 7, so cell 1 on it is level 1 * 6 + 1 + 1 = 8, the first one locked for a
// player at level 7.
TEST_F(LevelSelectTest, LockedLevelOnAProfileBelowIt) {
    ASSERT_TRUE(Open(7));
    VorbelLevelItemComponent* eight = Cell(1, 1);
    EXPECT_EQ(eight->lblLevel->text(), "LV8");
    EXPECT_TRUE(eight->IsLocked());
    EXPECT_TRUE(eight->spLock->activeSelf());
    EXPECT_EQ(eight->preview(), nullptr);
    EXPECT_FALSE(Cell(1, 0)->IsLocked());
}

// The template is put in the library under a shipped level's name before Open(), because the
// previews are built while the scene opens.
TEST_F(LevelSelectTest, PreviewStaysStill) {
    // A level whose balloon would fall and whose ball would drop if simulated.
    engine::TemplateLibrary::Get().AddFromText("Prefabs/Levels/Level 1", R"({
      "name": "Level 1", "size": [720, 1000], "components": [{"type": "VorbelLevelComponent"}],
      "children": [
        {"name": "bg", "size": [720, 1000]},
        {"template": "Prefabs/LevelItems/StartPlayer", "pos": [0, -380]},
        {"template": "Prefabs/LevelItems/BalloonFall", "pos": [0, 200]},
        {"template": "Prefabs/LevelItems/Wall", "pos": [0, 0], "size": [300, 30]}]})");
    ASSERT_TRUE(Open(1));
    Frames(1);  // "bg" goes at the end of a frame
    Node* preview = Cell(0, 0)->preview();
    ASSERT_TRUE(preview);
    std::vector<engine::Vec3> before;
    for (auto& child : preview->children()) before.push_back(child->position());
    Frames(120);
    // Comes before the loop because `before` is indexed by child: a child added or lost would pair
    // the wrong positions.
    ASSERT_EQ(preview->childCount(), before.size());
    for (size_t i = 0; i < preview->childCount(); ++i) {
        EXPECT_NE(preview->GetChild(i)->name(), "bg");
        engine::Vec3 now = preview->GetChild(i)->position();
        EXPECT_NEAR(now.x, before[i].x, 1e-4);
        EXPECT_NEAR(now.y, before[i].y, 1e-4);
    }
    EXPECT_EQ(Playing("button"), 0);
}

TEST_F(LevelSelectTest, ShortLastPageHidesItsEmptyCells) {
    UseLevelCount(10);
    ASSERT_TRUE(Open(10));
    ASSERT_EQ(scene->pageCount(), 2);
    EXPECT_EQ(scene->currentPageIndex, 1);
    // Pages are placed symmetrically about the content's centre.
    EXPECT_FLOAT_EQ(scene->levelPageViews[0]->localPosition().x, -360);
    // Neighbouring pages are 720 apart, so two of them sit half of that to either side of the
    // centre.
    EXPECT_FLOAT_EQ(scene->levelPageViews[1]->localPosition().x, 360);
    for (int idx = 0; idx < 6; ++idx) {
        VorbelLevelItemComponent* cell = Cell(1, idx);
        EXPECT_EQ(cell->node()->activeSelf(), idx < 4) << idx;
        EXPECT_EQ(cell->levelConfig.has_value(), idx < 4) << idx;
        // The page holds levels 7 to 10 in cells 0 to 3, all open at player level 10. A cell
        // without a level reports itself as locked.
        EXPECT_TRUE(cell->IsLocked() == (idx >= 4)) << idx;
    }
}

TEST_F(LevelSelectTest, ArrowsAndSwipesTurnPagesAndLoadTheNextNeighbour) {
    ASSERT_TRUE(Open(1));
    Tap(scene->rightButton->node());
    EXPECT_EQ(Playing("button"), 1);
    // While the page turns both arrows are off.
    EXPECT_FALSE(Interactable(scene->leftButton));
    EXPECT_FALSE(Interactable(scene->rightButton));
    Frames(30);
    EXPECT_EQ(scene->currentPageIndex, 1);
    // Pages 0 and 1 were built on opening; arriving on page 1 adds its other neighbour, page 2.
    EXPECT_EQ(LoadedPages(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Interactable(scene->leftButton));
    EXPECT_TRUE(Interactable(scene->rightButton));

    Swipe(-300);  // finger to the left: the next page
    Frames(30);
    EXPECT_EQ(scene->currentPageIndex, 2);
    EXPECT_EQ(LoadedPages(), (std::vector<int>{0, 1, 2, 3}));

    Swipe(40);  // too short: the page snaps back
    Frames(30);
    EXPECT_EQ(scene->currentPageIndex, 2);

    Tap(scene->leftButton->node());
    Frames(30);
    EXPECT_EQ(scene->currentPageIndex, 1);
    EXPECT_EQ(LoadedPages(), (std::vector<int>{0, 1, 2, 3}));  // pages stay built
}

// A turn switches the arrows off. If the finger sends the page back, the index ends where it
// began, and the arrows must still be switched on again.
TEST_F(LevelSelectTest, ArrowsComeBackWhenATurnIsCaughtAndPutBack) {
    ASSERT_TRUE(Open(13));
    scene->pageView->snapSeconds = 5;  // a slow turn, so the finger catches it near its start
    scene->RightClicked();
    Swipe(12);  // barely moved: the page goes back to page 2
    // The slow snap takes 5 * 60 = 300 frames, so 320 let it finish.
    Frames(320);
    EXPECT_EQ(scene->currentPageIndex, 2);
    EXPECT_TRUE(Interactable(scene->leftButton));
    EXPECT_TRUE(Interactable(scene->rightButton));
}

TEST_F(LevelSelectTest, TappingAnUnlockedLevelPlaysIt) {
    ASSERT_TRUE(Open(5));
    // Set to something other than the tapped level, so that the 3 expected below can only come
    // from the tap.
    GameMan::Instance().currentLevel = 5;
    Tap(Cell(0, 2)->node());
    EXPECT_EQ(Playing("button"), 1);
    EXPECT_EQ(GameMan::Instance().currentLevel, 3);
    ASSERT_EQ(E().scenes().active()->name(), "Vorbel_GameScene");
    Frames(1);  // the play scene starts
    ASSERT_TRUE(VorbelGameScene::Instance);
    EXPECT_EQ(VorbelGameScene::Instance->config.id, 3);
}

TEST_F(LevelSelectTest, TappingALockedLevelOnlyPlaysTheButtonSound) {
    ASSERT_TRUE(Open(5));
    GameMan::Instance().currentLevel = 5;
    // Cell 5 is level 6, one above the player's level.
    Tap(Cell(0, 5)->node());
    EXPECT_EQ(Playing("button"), 1);
    // Gives a wrongly started scene change time to show before the checks.
    Frames(2);
    EXPECT_EQ(GameMan::Instance().currentLevel, 5);
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_LevelScene");
}

TEST_F(LevelSelectTest, BackGoesToThePlaySceneClosingTheScenesDialogs) {
    ASSERT_TRUE(Open(4));
    GameMan::Instance().currentLevel = 4;
    Tap(scene->ndLeftTopUI->Find("Back"));
    EXPECT_EQ(Playing("button"), 1);
    EXPECT_TRUE(AudioPlayer::Instance().effects.empty());  // still playing, but forgotten
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_GameScene");
    EXPECT_EQ(GameMan::Instance().currentLevel, 4);

    // The scene was left above, so it is opened again to get a live pointer.
    ASSERT_TRUE(Open(4));
    NoticeComponent::CreateAndPopYes("open", nullptr);
    Frames(1);
    // Created after the notice is up, so it records just the closing that BackClicked causes.
    EventRecorder closed({"DialogClosed"});
    scene->BackClicked();
    Frames(1);
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_GameScene");
    EXPECT_EQ(closed.seen.size(), 1u);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

TEST_F(LevelSelectTest, NotchedScreensMoveTheTopCornersInwards) {
    // The answer must be in place before Open(), as the corners are placed while the scene opens.
    host->SetIntAnswer("isNotchScreen", 1);
    ASSERT_TRUE(Open(4));
    // The usual inset of 70 grows by 40 on both sides: 110 from the left edge and, with the sign
    // turned, -110 from the right.
    EXPECT_FLOAT_EQ(scene->ndLeftTopUI->anchoredPosition().x, 70 + 40);
    EXPECT_FLOAT_EQ(scene->ndRightTopUI->anchoredPosition().x, -70 - 40);
}

}  // namespace
}  // namespace vorbel
