// Start-up and lifecycle on the real scenes, managers and host bridge (a scripted host
// stands in for the device).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Quality.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/core/AppConstant.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/tests/FakeChallenges.h"
#include "game/core/tests/FakeDialogs.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerInfoJson.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/platform/AnalyseManager.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/RemoteConfigManager.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/screens/GamePrepare.h"
#include "game/screens/LoadingResourcesScene.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LogicMan.h"
#include "game/screens/RegisterStartUp.h"
#include "game/screens/tests/ScreenServices.h"
#include "game/shell/EffectMan.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

// Answers true and counts the calls, so a test can tell a lobby that opened from the notice shown
// when none does.
class LobbyChallenge : public FakeChallenges {
public:
    bool OpenLobby() override {
        ++opened;
        return true;
    }
    int opened = 0;
};

class StartUpTest : public DataTest {
protected:
    // The host in place before the test is kept before it is replaced, so TearDown can put it
    // back.
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterStartUpComponents();
        previousHost_ = AndroidUtils::InstalledHost();
        AndroidUtils::UseHost(host);
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        ASSERT_TRUE(engine::Localization::Get().SetLanguage("en"));
        // Empty builders are enough here: the tests check which scene became active, not what it
        // holds.
        E().scenes().Register("Vorbel_GameScene", [](engine::Scene&) {});
        E().scenes().Register("Vorbel_LevelScene", [](engine::Scene&) {});
        engine::PhysicsWorld::Get().SetGravity({0, -9.81f});
    }
    // Undoes the process-wide changes a test may make. Without it, the title names set to "Other"
    // by one test and the gravity scaled by another would carry over into the next. The base class
    // cleans up first, while the scripted host is still installed.
    void TearDown() override {
        DataTest::TearDown();
        AndroidUtils::UseHost(previousHost_);
        engine::PhysicsWorld::Get().SetGravity({0, -9.81f});
        AppConstant::GamePrefix = "Vorbel/";
        AppConstant::ScenePrefix = "Vorbel_";
        AppConstant::CurrentGameName = "Vorbel";
    }
    // A stored profile at this level, as an earlier run left it.
    void StoreProfile(int level, int64_t lastClaimDailyBonusTime = 0) {
        PlayerInfo info = PlayerInfo::CreateDefault();
        info.level = level;
        info.lastClaimDailyBonusTime = lastClaimDailyBonusTime;
        // Goes straight to the store and not through PlayerMan, so a profile already loaded in
        // memory keeps its values.
        ASSERT_TRUE(Store().SetString(PlayerMan::PLAYER_KEY, WritePlayerInfo(info)));
    }
    // Turns seconds into whole frames at 60 per second: 0.1 gives 6 and 0.5 gives 30. Adding 0.5
    // before the cast rounds to the nearest frame, so a product just under a whole number does not
    // lose one.
    void Seconds(float s) { E().RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60.0f); }
    // With no active scene this gives an empty name, so a comparison fails cleanly instead of
    // following a null pointer.
    std::string ActiveScene() { return E().scenes().active() ? E().scenes().active()->name() : ""; }

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    ScreenServices services_;
    FakeDialogs dialogs;
    // Declared after dialogs, so it is destroyed first and the scope ends while the fake still
    // exists.
    ScopedService<DialogPort> useDialogs_{dialogs};

private:
    // Holding a shared pointer keeps the replaced host alive until it is installed again.
    std::shared_ptr<HostBridge> previousHost_;
};

TEST(LoadingSceneQuality, StepsWithTheDeviceMemory) {
    // The values sit on both sides of each step: 2048 MB still gives 0 and 2049 gives 3, 3096
    // still gives 3 and 3097 gives 5. A reading of 0 falls into the lowest level.
    const struct {
        int memoryMB, quality;
    } cases[] = {{0, 0}, {1024, 0}, {2048, 0}, {2049, 3}, {3096, 3}, {3097, 5}, {16384, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadingScene::QualityForMemory(c.memoryMB), c.quality) << c.memoryMB;
}

TEST_F(StartUpTest, StartGameLoadsTheProfileOncePerRunWhoeverAsks) {
    StoreProfile(4);
    LogicMan::Instance().StartGame();
    EXPECT_EQ(PlayerMan::Instance().GetLevel(), 4);
    // Changed behind the game's back: a second start must not read it again.
    StoreProfile(9);
    LogicMan::Instance().StartGame();
    // Both loading scenes are run as well, so level 4 at the end shows that neither of them read
    // the stored 9.
    ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingScene::kSceneName));
    Seconds(0.2f);
    ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingResourcesScene::kSceneName));
    Seconds(0.2f);
    EXPECT_EQ(PlayerMan::Instance().GetLevel(), 4);
}

TEST_F(StartUpTest, TheLoadingSceneSetsUpThenOpensThePlaySceneAtThePlayersLevel) {
    StoreProfile(3);
    // 3000 MB lies between 2049 and 3096, hence the quality level of 3 expected below.
    host->systemMemoryMB = 3000;
    ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingScene::kSceneName));
    Seconds(0.5f);
    EXPECT_EQ(ActiveScene(), LoadingScene::kSceneName) << "the presentation is still on";
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(host->CountOf("checkGDPR"), 1);
    EXPECT_EQ(GameMan::Instance().currentLevel, 3);
    // Two seconds have now run in all, and the switch must fall between this check and the one at
    // half a second.
    Seconds(1.5f);
    EXPECT_EQ(ActiveScene(), "Vorbel_GameScene");
    EXPECT_TRUE(dialogs.opened.empty());
}

TEST_F(StartUpTest, WithEveryLevelWonTheLobbyOpensOrThePlayerIsToldThereIsNone) {
    // The highest level comes from the configuration, so that is loaded before the profile is
    // placed one past it.
    ConfigMan::Instance().Reload();
    StoreProfile(ConfigMan::Instance().GetMaxLevel() + 1);
    {
        // The inner block limits how long the lobby is offered: the first load finds it, and the
        // second one, after the block, does not.
        LobbyChallenge lobby;
        ScopedService<ChallengePort> useLobby(lobby);
        ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingScene::kSceneName));
        Seconds(2);
        EXPECT_EQ(lobby.opened, 1);
        EXPECT_TRUE(dialogs.notices.empty());
    }
    ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingScene::kSceneName));
    Seconds(2);
    ASSERT_EQ(dialogs.notices, std::vector<std::string>{engine::Localization::Get().Text("not_available")});
    EXPECT_EQ(ActiveScene(), LoadingScene::kSceneName);
    // Runs the callback the fake kept from the notice, as a tap on its button would. Until then
    // the loading scene stays active.
    dialogs.noticeOk();
    Seconds(0.1f);
    EXPECT_EQ(ActiveScene(), "Vorbel_LevelScene");
}

TEST_F(StartUpTest, RemoteValuesTheDesktopHostReadsBecomeTheProfilesGroups) {
    // Written before the desktop host is made, so the values are there whenever it reads them.
    ASSERT_TRUE(engine::Paths::WriteFileAtomic(engine::Paths::DataDir() + "/remote-config.json",
                                               R"({"unlock_c2": "c", "daily": "b"})"));
    AndroidUtils::UseHost(std::make_shared<DesktopHost>());
    // The unary plus turns the lambda into a plain function pointer, so the service is given a
    // getter and not an object.
    ScopedService<RemoteConfigPort> remote(
        +[]() -> RemoteConfigPort& { return RemoteConfigManager::Instance(); });
    RemoteConfigManager::ListenToHost();
    NativeCallBack::Ensure();
    ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingScene::kSceneName));
    EXPECT_EQ(GameMan::Instance().GetChallengeLevel(), 10) << "nothing has arrived before the first frame";
    Seconds(0.2f);
    EXPECT_EQ(PlayerMan::Instance().GetGroup(ABTestType::DailyBonus), "b");
    // The stored "c" for unlock_c2 moves the challenge level from the 10 seen before the first
    // frame to 30.
    EXPECT_EQ(GameMan::Instance().GetChallengeLevel(), 30);
}

TEST_F(StartUpTest, ATabletPullsHarderAndFliesCoinsFaster) {
    const struct {
        int isPad;
        float gravityY, coinSpeed;
    } cases[] = {{0, -9.81f, 2500}, {1, -9.81f / 0.75f, 3000}};
    for (const auto& c : cases) {
        // Each case starts from a reset engine and plain gravity, so the expected value is a
        // single scaling of -9.81.
        E().Reset();
        engine::PhysicsWorld::Get().SetGravity({0, -9.81f});
        // Set before Ensure and the scene loads, so code that asks the host during set-up gets
        // this case's answer.
        host->SetIntAnswer("isPad", c.isPad);
        GamePrepare::Ensure();
        // Started twice, the loading scene does not pull harder still.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(E().scenes().LoadSceneNow(LoadingScene::kSceneName));
            Seconds(0.1f);
        }
        EXPECT_FLOAT_EQ(engine::PhysicsWorld::Get().gravity().y, c.gravityY) << c.isPad;
        EXPECT_FLOAT_EQ(EffectMan::Instance().moveSpeed, c.coinSpeed) << c.isPad;
    }
}

class GamePrepareTest : public StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        // Records both events in the order they arrive. Each handler holds its own copy of the
        // event name, so it does not depend on the loop variable after the loop has ended.
        auto* bus = &TTEventDispatcher::Instance();
        for (const char* name : {"GameHide", "GameShow"}) {
            const std::string event = name;
            bus->AddEventListener(
                event, TTListenerSelector(this, name, [this, event](TTEvent&) { events.push_back(event); }));
        }
    }
    // One frame is run after the change, so work left for the next update is done before the
    // checks.
    void Pause(bool paused) {
        E().ApplicationPause(paused);
        E().RunFrames(1);
    }
    std::vector<std::string> events;
    std::vector<std::string> tracked;
};

TEST_F(GamePrepareTest, SetsUpOncePerProcessAndOnlyTheFirstWatcherReacts) {
    LogicMan::Instance().StartGame();
    GamePrepare& first = GamePrepare::Ensure();
    EXPECT_EQ(&GamePrepare::Ensure(), &first);
    EXPECT_TRUE(NativeCallBack::Find());
    EXPECT_EQ(host->CountOf("unscheduleNotification"), 1)
        << "pending notifications are cancelled at start-up";
    // A watcher made later (another scene carrying one) does no set-up and no handling.
    ASSERT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
    // Added directly and not through Ensure, which would only hand back the first watcher.
    E().scenes().active()->AddRoot(std::make_unique<engine::Node>("Late"))->AddComponent<GamePrepare>();
    E().RunFrames(1);
    EXPECT_EQ(host->CountOf("unscheduleNotification"), 1);
    Pause(true);
    // Two reacting watchers would give 30 schedules and a second "GameHide".
    EXPECT_EQ(host->CountOf("scheduleNotification"), 15);
    EXPECT_EQ(events, std::vector<std::string>{"GameHide"});
}

TEST_F(GamePrepareTest, HidingSchedulesAndLeavesTheLevelShowingCancelsEachOncePerChange) {
    // Claimed 22 hours ago: the daily bonus is due in two hours.
    StoreProfile(5, now_ - (86400 - 7200) * 1000LL);
    LogicMan::Instance().StartGame();
    // Puts level 5 in play, the level the leave event below must report.
    GameMan::Instance().SetLevelConfig(LevelConfig{5, {}});
    ScopedService<AnalyticsPort> analytics(+[]() -> AnalyticsPort& { return AnalyseManager::Instance(); });
    GamePrepare::Ensure();
    // Drops the calls made during start-up, so the counts below begin at zero and calls()[0] is
    // the first call caused by hiding.
    host->ClearCalls();

    Pause(true);
    ASSERT_EQ(host->CountOf("scheduleNotification"), 15);
    // The claim is 79200 seconds old, and 86400 - 79200 leaves 7200 seconds for the first
    // notification.
    EXPECT_EQ(HostArgInt(host->calls()[0].args, 0), 7200);
    EXPECT_EQ(events, std::vector<std::string>{"GameHide"});
    ASSERT_TRUE(host->Last("trackEvent"));
    EXPECT_EQ(DescribeHostCall("trackEvent", host->Last("trackEvent")->args),
              R"(trackEvent("LeaveLevelNormal", "{\"level\":\"5\"}"))");
    Pause(true);
    EXPECT_EQ(host->CountOf("scheduleNotification"), 15) << "the same state again is ignored";

    Pause(false);
    // The repeated show must add neither a second cancel nor a second "GameShow".
    Pause(false);
    EXPECT_EQ(host->CountOf("unscheduleNotification"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"GameHide", "GameShow"}));

    Pause(true);
    EXPECT_EQ(host->CountOf("scheduleNotification"), 30) << "each hiding schedules all fifteen again";
    // The game is already hidden, so losing focus and quitting must not send another "GameHide".
    E().ApplicationFocus(false);
    E().ApplicationQuit();
    EXPECT_EQ(events, (std::vector<std::string>{"GameHide", "GameShow", "GameHide"}));
}

class LoadingResourcesTest : public StartUpTest {
protected:
    LoadingResourcesScene* Open() {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a pointer.
        EXPECT_TRUE(E().scenes().LoadSceneNow(LoadingResourcesScene::kSceneName));
        engine::Node* root = E().scenes().active()->roots().front().get();
        return root->GetComponent<LoadingResourcesScene>();
    }
};

TEST_F(LoadingResourcesTest, TheBarOnlyGrowsUntilThePlaySceneIsLoaded) {
    LoadingResourcesScene* scene = Open();
    ASSERT_TRUE(scene && scene->progress);
    E().RunFrames(1);
    EXPECT_FLOAT_EQ(scene->progress->fillAmount, 0);
    scene->ShowProgress(0.5f);
    // A lower value is ignored, so the bar stays at 0.5.
    scene->ShowProgress(0.2f);
    EXPECT_FLOAT_EQ(scene->progress->fillAmount, 0.5f);
    // The load starts at 0: the half already shown is not taken back.
    int frames = 0;
    // The limit of 30 frames ends the loop if the load never finishes, and the scene check after
    // it then fails. The scene pointer is read only while the loading scene is active, since the
    // switch may destroy it.
    for (; frames < 30 && ActiveScene() == LoadingResourcesScene::kSceneName; ++frames) {
        EXPECT_GE(scene->progress->fillAmount, 0.5f) << frames;
        E().RunFrames(1);
    }
    EXPECT_EQ(ActiveScene(), "Vorbel_GameScene");
    // A tenth of a second is 6 frames at 60 per second. The single frame run before the loop is
    // not counted.
    EXPECT_GE(frames, 6) << "the load starts after a tenth of a second";
}

TEST_F(LoadingResourcesTest, ASiblingTitleThisBuildLacksLeadsBackThroughANotice) {
    // The fixture registers play and level scenes under "Vorbel_" only, so no scene with the
    // "Other_" prefix can be found.
    AppConstant::GamePrefix = "Other/";
    AppConstant::ScenePrefix = "Other_";
    AppConstant::CurrentGameName = "Other";
    Open();
    Seconds(0.5f);
    ASSERT_EQ(dialogs.notices, std::vector<std::string>{engine::Localization::Get().Text("not_available")});
    EXPECT_EQ(ActiveScene(), LoadingResourcesScene::kSceneName);
    // Accepting the notice puts the title's own names back and opens its play scene.
    dialogs.noticeOk();
    E().RunFrames(1);
    EXPECT_EQ(ActiveScene(), "Vorbel_GameScene");
    EXPECT_EQ(AppConstant::ScenePrefix, "Vorbel_");
    EXPECT_EQ(AppConstant::CurrentGameName, "Vorbel");
}

}  // namespace
}  // namespace vorbel
