// The play loop's dialogs and item buttons on the real play scene and templates,
// headless, with the real profile, progression and dialog stack.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/screens/ItemCount.h"
#include "game/screens/PauseComponent.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/VorbelFailComponent.h"
#include "game/screens/VorbelItemComponent.h"
#include "game/screens/VorbelSuccessComponent.h"
#include "game/screens/tests/ScreenServices.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Vec2;

// Ball below a balloon: a downward drag shoots it up into the balloon (a win), an upward
// drag shoots it down and out of the play area (a loss). Levels 1 and 2 both look so.
const char* kUpLevel = R"({"name":"Level","components":[{"type":"VorbelLevelComponent"}],"children":[
    {"template":"Prefabs/LevelItems/StartPlayer","pos":[0,-300]},
    {"template":"Prefabs/LevelItems/Balloon","pos":[0,100]}]})";
constexpr Vec2 kWinDrag{0, -95};
constexpr Vec2 kLoseDrag{0, 95};

class PlayDialogsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterProgressionDialogs();
        previousHost = AndroidUtils::InstalledHost();
        AndroidUtils::UseHost(host);
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
        for (int id : {1, 2})
            engine::TemplateLibrary::Get().AddFromText("Prefabs/Levels/Level " + std::to_string(id),
                                                       kUpLevel);
        engine::EventSystem::Ensure();
    }
    void TearDown() override {
        DataTest::TearDown();
        AndroidUtils::UseHost(previousHost);
        engine::TemplateLibrary::Get().Clear();
    }

    VorbelGameScene* Load(int level) {
        GameMan::Instance().currentLevel = level;
        EXPECT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
        Frames(2);
        return Track(VorbelGameScene::Instance);
    }
    void Frames(int n) { E().RunFrames(n, 1.0f / 60.0f); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Runs frames until the attempt leaves Start (at most 4 s).
    void Fly(VorbelGameScene* scene) {
        for (int i = 0; i < 240 && scene->gameStep == GameStep::Start; ++i) Frames(1);
    }

    Vec2 ScreenOf(Node* n) { return E().camera().WorldToScreen(n->position().xy()); }
    // Press and release over the node; the click runs in the release frame.
    void Tap(Node* n) {
        ASSERT_TRUE(n);
        Vec2 at = ScreenOf(n);
        E().input().Press(0, at);
        Frames(1);
        E().input().Release(0, at);
        Frames(1);
    }
    // Pulls the ball from its start mark by `drag` (play-area units) and lets go.
    void Shoot(VorbelGameScene* scene, Vec2 drag) {
        auto screen = [&](Vec2 p) {
            return E().camera().WorldToScreen(scene->ndGameView->TransformPoint({p.x, p.y, 0}).xy());
        };
        Vec2 mark = scene->ndStartBall->localPosition().xy();
        E().input().Press(0, screen(mark));
        Frames(1);
        for (int k = 1; k <= 3; ++k) {
            E().input().Move(0, screen(mark + drag * (k / 3.0f)));
            Frames(1);
        }
        E().input().Release(0, screen(mark + drag));
        Frames(1);
    }

    // The top dialog's component of type T, or null.
    template <class T>
    T* TopDialog() {
        auto& stack = DialogManager::Instance().dialogStack;
        Node* top = stack.empty() ? nullptr : stack.back().get();
        return top ? top->GetComponent<T>() : nullptr;
    }
    static Node* Child(engine::Component* c, const char* path) { return c->node()->Find(path); }

    ItemCount* ItemButton(VorbelGameScene* scene, const char* name) {
        Node* n = scene->node()->Find(std::string("RightCenterUI/") + name);
        return n ? n->GetComponent<ItemCount>() : nullptr;
    }

    PlayerMan& pm() { return PlayerMan::Instance(); }
    // Whether that scene's node still lives (a reload destroys it; the new scene's
    // component may reuse its address).
    bool Alive(VorbelGameScene* scene) {
        auto it = lives.find(scene);
        return it != lives.end() && it->second;
    }
    VorbelGameScene* Track(VorbelGameScene* scene) {
        if (scene) lives[scene] = engine::Ref<Node>(scene->node());
        return scene;
    }
    std::map<VorbelGameScene*, engine::Ref<Node>> lives;

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    std::shared_ptr<HostBridge> previousHost;
    ScreenServices services;
};

TEST_F(PlayDialogsTest, ItemButtonsShowTheirStock) {
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    ItemCount* hint = ItemButton(scene, "Hint");
    ASSERT_TRUE(hint);
    struct Case {
        int stock;
        bool add;
        const char* text;
    };
    for (const Case& c : {Case{0, true, ""}, Case{-3, true, ""}, Case{1, false, "1"}, Case{99, false, "99"},
                          Case{100, false, "99+"}, Case{150, false, "99+"}}) {
        SCOPED_TRACE(c.stock);
        pm().SetItem(ItemType::HINT, c.stock);  // announces "UpdateItem"
        EXPECT_EQ(hint->ndAdd->activeSelf(), c.add);
        EXPECT_EQ(hint->ndCount->activeSelf(), !c.add);
        if (!c.add) {
            EXPECT_EQ(hint->lblCount->text(), c.text);
        }
    }
    // Each button reads its own kind.
    pm().SetItem(ItemType::MAGNET, 7);
    EXPECT_EQ(ItemButton(scene, "Magnet")->lblCount->text(), "7");
    EXPECT_EQ(ItemButton(scene, "Hint")->lblCount->text(), "99+");
}

TEST_F(PlayDialogsTest, AnItemButtonAppliesItsItemOncePerLevel) {
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    pm().SetItem(ItemType::MAGNET, 3);
    Tap(ItemButton(scene, "Magnet")->node());
    EXPECT_EQ(pm().GetItemCount(ItemType::MAGNET), 2);
    EXPECT_TRUE(pm().IsItemUse(ItemType::MAGNET, false, 1));
    ASSERT_TRUE(scene->startBall());
    EXPECT_TRUE(scene->startBall()->magnetObj);
    EXPECT_EQ(ItemButton(scene, "Magnet")->lblCount->text(), "2");

    Tap(ItemButton(scene, "Magnet")->node());  // already on for this level
    EXPECT_EQ(pm().GetItemCount(ItemType::MAGNET), 2);

    // With none in stock a tap changes nothing.
    pm().SetItem(ItemType::REMEMBER, 0);
    Tap(ItemButton(scene, "Remember")->node());
    EXPECT_FALSE(pm().IsItemUse(ItemType::REMEMBER, false, 1));
    EXPECT_EQ(pm().GetItemCount(ItemType::REMEMBER), 0);
    EXPECT_EQ(scene->gameStep, GameStep::Aim);  // the taps did not aim or shoot
}

TEST_F(PlayDialogsTest, ALossOpensTheFailDialogWhoseRestartReloadsTheLevel) {
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    Shoot(scene, kLoseDrag);
    Fly(scene);
    ASSERT_EQ(scene->gameStep, GameStep::End);
    EXPECT_FALSE(TopDialog<VorbelFailComponent>());
    Seconds(1.05f);  // 0.6 s to the (absent) interstitial, 0.4 s more to the dialog
    auto* fail = TopDialog<VorbelFailComponent>();
    ASSERT_TRUE(fail);
    // No rewarded video is ever ready yet: the diamond skip with its price.
    EXPECT_FALSE(fail->ndSkipWatchAds->activeSelf());
    EXPECT_TRUE(fail->ndSkipDiamonds->activeSelf());
    EXPECT_EQ(fail->lblSkipDiamonds->text(), "200");

    Tap(Child(fail, "Panel/Restart"));
    Frames(1);
    ASSERT_TRUE(VorbelGameScene::Instance);
    EXPECT_FALSE(Alive(scene));  // reloaded
    EXPECT_EQ(VorbelGameScene::Instance->config.id, 1);
    EXPECT_EQ(VorbelGameScene::Instance->gameStep, GameStep::Aim);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

TEST_F(PlayDialogsTest, SkippingForDiamondsNeedsTheFullPrice) {
    struct Case {
        int diamonds;
        bool skips;
    };
    for (const Case& c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.diamonds);
        pm().ForceSetLevel(1);
        pm().AddDiamonds(c.diamonds - pm().GetDiamonds(), "test", "none", 0, false);
        VorbelGameScene* scene = Load(1);
        ASSERT_TRUE(scene);
        scene->gameStep = GameStep::Start;
        scene->TurnToGameLose(scene->ball());
        Seconds(1.05f);
        auto* fail = TopDialog<VorbelFailComponent>();
        ASSERT_TRUE(fail);
        Tap(Child(fail, "Panel/SkipDiamonds"));
        Frames(1);
        EXPECT_EQ(pm().GetDiamonds(), c.skips ? 0 : 199);
        EXPECT_EQ(pm().GetLevel(), c.skips ? 2 : 1);
        if (c.skips) {
            ASSERT_TRUE(VorbelGameScene::Instance);
            EXPECT_EQ(VorbelGameScene::Instance->config.id, 2);
            EXPECT_FALSE(DialogManager::Instance().HasDialog());
        } else {
            EXPECT_TRUE(Alive(scene));
            EXPECT_EQ(TopDialog<VorbelFailComponent>(), fail);
        }
    }
}

TEST_F(PlayDialogsTest, TheFailDialogsHintIsUsedForTheRetry) {
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    scene->gameStep = GameStep::Start;
    scene->TurnToGameLose(scene->ball());
    Seconds(1.05f);
    pm().SetItem(ItemType::HINT, 0);
    auto* fail = TopDialog<VorbelFailComponent>();
    ASSERT_TRUE(fail);
    fail->OnHintClicked();  // no hint: nothing happens
    Frames(1);
    ASSERT_EQ(TopDialog<VorbelFailComponent>(), fail);
    EXPECT_TRUE(Alive(scene));

    pm().SetItem(ItemType::HINT, 1);
    Tap(Child(fail, "Panel/Hint"));
    Frames(1);
    EXPECT_EQ(pm().GetItemCount(ItemType::HINT), 0);
    EXPECT_TRUE(pm().IsItemUse(ItemType::HINT, false, 1));  // the scene switches it on for the level
    ASSERT_TRUE(VorbelGameScene::Instance);
    EXPECT_FALSE(Alive(scene));  // reloaded
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

TEST_F(PlayDialogsTest, AnItemOfferOverTheFailDialogRetriesWithTheItemOrLeavesTheDialog) {
    for (bool use : {true, false}) {
        SCOPED_TRACE(use ? "used" : "closed");
        VorbelGameScene* scene = Load(1);
        ASSERT_TRUE(scene);
        pm().SetItem(ItemType::REMEMBER, 1);
        pm().SetItemUse(ItemType::REMEMBER, false, 1, false);
        GameMan::Instance().failCount = 9;  // this loss is the tenth: an item is offered
        GameMan::Instance().lastItemType = ItemType::NONE;
        scene->gameStep = GameStep::Start;
        scene->TurnToGameLose(scene->ball());
        for (int i = 0; i < 90 && !TopDialog<VorbelFailComponent>(); ++i) Frames(1);
        auto* fail = TopDialog<VorbelFailComponent>();
        ASSERT_TRUE(fail);
        Seconds(0.45f);
        EXPECT_EQ(TopDialog<VorbelFailComponent>(), fail);
        Seconds(0.1f);
        auto* offer = TopDialog<VorbelItemComponent>();
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->itemType, ItemType::REMEMBER);
        Tap(Child(offer, use ? "Panel/Normal" : "Panel/Close"));
        Frames(1);
        EXPECT_EQ(pm().GetItemCount(ItemType::REMEMBER), use ? 0 : 1);
        EXPECT_EQ(pm().IsItemUse(ItemType::REMEMBER, false, 1), use);
        if (use) {
            EXPECT_FALSE(Alive(scene));  // the retry
            EXPECT_FALSE(DialogManager::Instance().HasDialog());
        } else {
            EXPECT_TRUE(Alive(scene));
            EXPECT_EQ(TopDialog<VorbelFailComponent>(), fail);
        }
    }
}

TEST_F(PlayDialogsTest, TheRestartsItemOfferClosedByTheBackKeyStillRestarts) {
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    GameMan::Instance().failCount = 10;  // a restart while aiming adds no failure: ten, an item is offered
    scene->OnRefreshClicked();
    Frames(1);
    auto* offer = TopDialog<VorbelItemComponent>();
    ASSERT_TRUE(offer);
    EXPECT_TRUE(Alive(scene));  // waiting for the answer
    DialogManager::Instance().Close(offer->node());
    Frames(2);  // the reload, then the new scene's start
    EXPECT_FALSE(Alive(scene));
    ASSERT_TRUE(VorbelGameScene::Instance);
    EXPECT_EQ(VorbelGameScene::Instance->gameStep, GameStep::Aim);
}

TEST_F(PlayDialogsTest, ResumeFromPauseGoesBackToTheStepBeforeIt) {
    for (GameStep before : {GameStep::Aim, GameStep::Start}) {
        for (bool backKey : {false, true}) {
            SCOPED_TRACE(std::string(GameStepName(before)) + (backKey ? " back key" : " resume button"));
            VorbelGameScene* scene = Load(1);
            ASSERT_TRUE(scene);
            scene->gameStep = before;
            scene->OnPauseClicked();
            Frames(1);
            EXPECT_EQ(E().time().timeScale, 0);
            auto* pause = TopDialog<PauseComponent>();
            ASSERT_TRUE(pause);
            if (backKey)  // what the window's Esc does: close the top dialog
                DialogManager::Instance().Close(pause->node());
            else
                Tap(pause->btnResume->node());
            EXPECT_EQ(scene->gameStep, before);
            EXPECT_EQ(E().time().timeScale, 1);
            EXPECT_FALSE(DialogManager::Instance().HasDialog());
        }
    }
}

TEST_F(PlayDialogsTest, RestartFromPauseCountsALossAndReloads) {
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    const int failsBefore = GameMan::Instance().failCount;
    scene->OnPauseClicked();
    Frames(1);
    auto* pause = TopDialog<PauseComponent>();
    ASSERT_TRUE(pause);
    Tap(pause->btnRestart->node());
    Frames(1);
    EXPECT_EQ(GameMan::Instance().failCount, failsBefore + 1);
    EXPECT_EQ(E().time().timeScale, 1);
    ASSERT_TRUE(VorbelGameScene::Instance);
    EXPECT_FALSE(Alive(scene));  // reloaded
    EXPECT_EQ(VorbelGameScene::Instance->gameStep, GameStep::Aim);
}

TEST_F(PlayDialogsTest, AWinOpensTheWinDialogWhoseNextPaysTheRewardAndPlaysTheNextLevel) {
    struct Case {
        int playerLevel;  // 1: a new win; 5: level 1 played again
        bool reward;
        bool backKey;  // the window's back key on the dialog instead of "Next"
    };
    for (const Case& c : {Case{1, true, false}, Case{5, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE(std::to_string(c.playerLevel) + (c.backKey ? " back key" : ""));
        pm().ForceSetLevel(c.playerLevel);
        pm().SetGroup(ABTestType::DailyBonus, "b");  // no daily bonus over the level at 5
        VorbelGameScene* scene = Load(1);
        ASSERT_TRUE(scene);
        const int diamonds = pm().GetDiamonds();
        Shoot(scene, kWinDrag);
        Fly(scene);
        ASSERT_EQ(scene->gameStep, GameStep::Win);
        Seconds(1.9f);
        EXPECT_FALSE(TopDialog<VorbelSuccessComponent>());
        Seconds(0.15f);  // 1 s to the recorded win, 0.6 s to the interstitial, 0.4 s to the dialog
        auto* win = TopDialog<VorbelSuccessComponent>();
        ASSERT_TRUE(win);
        EXPECT_EQ(win->hasReward, c.reward);
        EXPECT_EQ(win->ndNormal->activeSelf(), c.reward);
        EXPECT_EQ(win->ndReplay->activeSelf(), !c.reward);
        EXPECT_EQ(win->lblReward->text(), "+20");

        if (c.backKey)
            win->OnBack();
        else
            Tap(Child(win, c.reward ? "Panel/Normal/Claim" : "Panel/Replay/Next"));
        // The reward is paid when the first flying diamond arrives; the next level comes
        // a second after the last one.
        Seconds(2.5f);
        EXPECT_EQ(pm().GetDiamonds(), diamonds + (c.reward ? 20 : 0));
        ASSERT_TRUE(VorbelGameScene::Instance);
        EXPECT_EQ(VorbelGameScene::Instance->config.id, 2);
        EXPECT_FALSE(DialogManager::Instance().HasDialog());
    }
}

// After the last built-in level "Next" used to do nothing. It shows the notice, and its
// OK opens level select while there is no challenge lobby.
TEST_F(PlayDialogsTest, NextAfterTheLastLevelShowsTheNoticeWhoseOkOpensLevelSelect) {
    ConfigMan::Instance().levelConfigs.resize(2);  // level 2 is the last one
    E().scenes().Register("Vorbel_LevelScene", [](engine::Scene&) {});
    pm().ForceSetLevel(2);
    VorbelGameScene* scene = Load(2);
    ASSERT_TRUE(scene);
    Shoot(scene, kWinDrag);
    Fly(scene);
    Seconds(2.05f);
    auto* win = TopDialog<VorbelSuccessComponent>();
    ASSERT_TRUE(win);
    Tap(Child(win, "Panel/Normal/Claim"));
    Seconds(2.5f);
    auto* notice = TopDialog<NoticeComponent>();
    ASSERT_TRUE(notice) << "the player is told every level is done";
    EXPECT_EQ(notice->lblInfo->text(), engine::Localization::Get().Text("all_completed"));
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_GameScene");

    Tap(Child(notice, "Panel/OneButton/Ok"));
    Frames(2);
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_LevelScene");
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

// A button whose screen is not built yet tells the player so; the level stays playable.
TEST_F(PlayDialogsTest, ButtonsOfScreensNotBuiltYetShowTheNotAvailableNotice) {
    const struct Case {
        const char* button;
        int playerLevel;  // the lobby button shows from the challenge level on
    } cases[] = {{"LeftTopUI/Setting", 1}, {"ServerEditor", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        pm().ForceSetLevel(c.playerLevel);
        pm().SetGroup(ABTestType::DailyBonus, "b");  // the daily bonus would come first at 10
        VorbelGameScene* scene = Load(1);
        ASSERT_TRUE(scene);
        Frames(30);  // past the first level's hand guide
        ASSERT_FALSE(DialogManager::Instance().HasDialog());
        Tap(scene->node()->Find(c.button));
        auto* notice = TopDialog<NoticeComponent>();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->lblInfo->text(), engine::Localization::Get().Text("not_available"));
        Tap(Child(notice, "Panel/OneButton/Ok"));
        EXPECT_FALSE(DialogManager::Instance().HasDialog());
        EXPECT_EQ(E().scenes().active()->name(), "Vorbel_GameScene");
        EXPECT_EQ(scene->gameStep, GameStep::Aim);
    }
}

TEST_F(PlayDialogsTest, ADamagedDialogTemplateDoesNotStrandTheLevel) {
    // Templates without their dialog component: logged, and the level goes on.
    for (const char* path : {"Prefabs/PauseView", "Prefabs/SuccessView"})
        engine::TemplateLibrary::Get().AddFromText(path, R"({"name":"Broken"})");
    pm().ForceSetLevel(1);
    VorbelGameScene* scene = Load(1);
    ASSERT_TRUE(scene);
    scene->gameStep = GameStep::Start;
    scene->OnPauseClicked();
    EXPECT_EQ(scene->gameStep, GameStep::Start);
    EXPECT_EQ(E().time().timeScale, 1);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());

    const int diamonds = pm().GetDiamonds();
    scene->OnGameSuccess();
    Seconds(2.05f);
    EXPECT_EQ(pm().GetDiamonds(), diamonds + 20);
    Frames(1);
    ASSERT_TRUE(VorbelGameScene::Instance);
    EXPECT_EQ(VorbelGameScene::Instance->config.id, 2);
}

TEST_F(PlayDialogsTest, TheItemOfferUsesStockOrAVideoAndReportsOnClosing) {
    ASSERT_TRUE(Load(1));
    int reports = 0;
    bool lastUsed = true;
    auto report = [&](bool used) {
        ++reports;
        lastUsed = used;
    };
    // No memory in stock: the video offer; no video is ready, so the dialog stays.
    pm().SetItem(ItemType::REMEMBER, 0);
    auto* offer = VorbelItemComponent::CreateAndPop(ItemType::REMEMBER, report);
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->ndWatchAds->activeSelf());
    EXPECT_FALSE(offer->ndNormal->activeSelf());
    Tap(offer->ndWatchAds);
    EXPECT_EQ(reports, 0);
    ASSERT_EQ(TopDialog<VorbelItemComponent>(), offer);
    Tap(Child(offer, "Panel/Close"));
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(lastUsed);
    EXPECT_EQ(pm().GetItemCount(ItemType::REMEMBER), 0);

    // A magnet in stock: used from it.
    pm().SetItem(ItemType::MAGNET, 2);
    offer = VorbelItemComponent::CreateAndPop(ItemType::MAGNET, report);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->node()->name(), "MagnetView");
    EXPECT_TRUE(offer->ndNormal->activeSelf());
    Tap(offer->ndNormal);
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(lastUsed);
    EXPECT_EQ(pm().GetItemCount(ItemType::MAGNET), 1);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

}  // namespace
}  // namespace vorbel
