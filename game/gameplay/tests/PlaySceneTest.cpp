// The play scene: its states, touches, aim-dot pool, end conditions with their delays,
// restart, pause and items.
#include "GameplayTestSupport.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/ProfileService.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"

namespace vorbel::testing {
namespace {

using engine::Vec2;

// Ball below a balloon: a full downward drag shoots it straight up into the balloon;
// an upward drag shoots it down and out of the play area.
constexpr int kUpLevel = 901;
// A bare run of child objects without the enclosing array brackets, passed to AddLevel by SetUp.
// The balloon sits 400 units straight above the ball, so a vertical shot needs no aiming.
const char* kUpChildren = R"({"template":"Prefabs/LevelItems/StartPlayer","pos":[0,-300]},)"
                          R"({"template":"Prefabs/LevelItems/Balloon","pos":[0,100]})";
// The same with a thorn above the ball.
constexpr int kThornLevel = 902;
// The thorn at y -100 lies between the ball at -300 and the balloon at 300, so a shot straight up
// meets the thorn first. Moving either piece off x 0 would break both thorn tests.
const char* kThornChildren = R"({"template":"Prefabs/LevelItems/StartPlayer","pos":[0,-300]},)"
                             R"({"template":"Prefabs/LevelItems/Thorn","pos":[0,-100]},)"
                             R"({"template":"Prefabs/LevelItems/Balloon","pos":[0,300]})";

// Registers the two test levels before each test. Load sets scene; when the game reloads by
// itself, a test has to take the new scene from VorbelGameScene::Instance, because scene still
// stands for the one Load gave.
class PlaySceneTest : public PlayFixture {
protected:
    // Built-in levels are found by position in the level table: make room for the test ids.
    static void MakeRoomInLevelTable(int upTo) {
        // Resizes the shared table and renumbers it from 1, so that id n stands at index n - 1:
        // with upTo 901 the last entry is index 900 with id 901. The ids already in the table are
        // overwritten too.
        auto& table = ConfigMan::Instance().levelConfigs;
        table.resize(static_cast<size_t>(upTo));
        for (size_t i = 0; i < table.size(); ++i) table[i].id = static_cast<int32_t>(i + 1);
    }
    void SetUp() override {
        PlayFixture::SetUp();
        AddLevel(kUpLevel, kUpChildren);
        AddLevel(kThornLevel, kThornChildren);
    }
    // Counts dots whether shown or hidden. The difference from ShownAimDots is what the pool holds
    // in reserve.
    int AimDotNodes() const { return static_cast<int>(scene->ndAimView->childCount()); }
    int ShownAimDots() const {
        int n = 0;
        for (auto& c : scene->ndAimView->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
};

// Follows one shot from aim to flight. Pressing and dragging leave the step at Aim, and the
// release alone moves it to Start and marks the ball as shot.
TEST_F(PlaySceneTest, StartsInAimAndTheReleaseShoots) {
    ASSERT_TRUE(Load(kUpLevel));
    EXPECT_EQ(scene->gameStep, GameStep::Aim);
    // The full drags of {0, -95} and {0, 95} in the other tests rely on this limit. With another
    // LINE_LEN they would be clamped or fall short, and their flights would change.
    EXPECT_EQ(scene->LINE_LEN, 95);
    EXPECT_FLOAT_EQ(scene->LINE_MULTI, 11.2f);
    Vec2 mark = Mark();
    Press(mark);
    MoveTo(mark + Vec2{0, -200});
    // Dragged beyond the longest drag: the ball stops LINE_LEN from the mark.
    EXPECT_NEAR((scene->ball()->localPosition().xy() - mark).Length(), 95, 1e-3);
    EXPECT_FALSE(GameHelper::Instance().IsShooted());
    EXPECT_EQ(scene->gameStep, GameStep::Aim);
    Release(mark + Vec2{0, -200});
    EXPECT_EQ(scene->gameStep, GameStep::Start);
    EXPECT_TRUE(GameHelper::Instance().IsShooted());
    EXPECT_FALSE(scene->ndStartBall->activeSelf());
    EXPECT_EQ(scene->ndDotView->childCount(), 0u);
    EXPECT_EQ(ShownAimDots(), 0);
    // The remembered point is the clamped one: -300 - 95 = -395, not the -500 that the finger
    // reached.
    EXPECT_EQ(links.Run().lastRememberPos, (engine::Vec3{0, -395, 0}));
}

TEST_F(PlaySceneTest, AimDotsArePooledAtNine) {
    ASSERT_TRUE(Load(kUpLevel));
    Vec2 mark = Mark();
    Press(mark);
    // Thirty moves swing between x -40 and 40 while y goes from -30 to -59, so the aim line
    // changes with each move. Dots created per move instead of reused would push the count far
    // past nine.
    for (int i = 0; i < 30; ++i) MoveTo(mark + Vec2{(i % 2 ? 40.0f : -40.0f), -30.0f - i});
    EXPECT_EQ(AimDotNodes(), 9);
    EXPECT_EQ(ShownAimDots(), 9);
    Release(mark + Vec2{0, -60});
    // The release hides the dots but keeps their nodes for the next aim, so the node count stays
    // at nine while the shown count drops to zero.
    EXPECT_EQ(AimDotNodes(), 9);
    EXPECT_EQ(ShownAimDots(), 0);
}

TEST_F(PlaySceneTest, TouchOverAControlIsNotFollowed) {
    ASSERT_TRUE(Load(kUpLevel));
    // Makes the input treat every point as lying over a control, so the press is ignored and the
    // whole drag and release that follow leave the ball at its start.
    E().input().overControlTest = [](Vec2) { return true; };
    Shoot({0, -95});
    EXPECT_EQ(scene->gameStep, GameStep::Aim);
    EXPECT_EQ(scene->ball()->localPosition(), (engine::Vec3{0, -300, 0}));
    // Cleared so that no later press is taken as being over a control.
    E().input().overControlTest = nullptr;
}

TEST_F(PlaySceneTest, SecondFingerRestartsTheDrag) {
    ASSERT_TRUE(Load(kUpLevel));
    Vec2 mark = Mark();
    Press(mark, 0);
    MoveTo(mark + Vec2{0, -50}, 0);
    // The second press lands 100 units to the right of the mark and becomes the new origin of the
    // drag. The later move to {100, -20} is therefore an offset of {0, -20}, giving y -300 - 20 =
    // -320 and x 0; measured from the first finger, x would be off by 100.
    Press(mark + Vec2{100, 0}, 1);
    MoveTo(mark + Vec2{100, -20}, 1);
    // Measured from the second finger's press, not the first's.
    EXPECT_NEAR(scene->ball()->localPosition().y, -320, 1e-3);
    EXPECT_NEAR(scene->ball()->localPosition().x, 0, 1e-3);
}

TEST_F(PlaySceneTest, WinsOnceAndRecordsItAfterTheDelays) {
    links.SetPlayerLevel(kUpLevel);  // playing the player's current level
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, -95});
    // Steps one frame at a time and stops as soon as the step leaves Start, so the waits below are
    // counted from the win and not from the shot. The limit of 120 keeps a missed balloon from
    // looping forever.
    for (int i = 0; i < 120 && scene->gameStep == GameStep::Start; ++i) Frames(1);
    ASSERT_EQ(scene->gameStep, GameStep::Win);
    // A second report of the last balloon changes nothing.
    GameHelper::Instance().OnGameSuccess();
    scene->levelCompo->DestroyBalloon(nullptr);
    EXPECT_EQ(links.gameWins, 0);
    // The checks bracket the delays: nothing is recorded at 0.9 s and the win is at 1.1 s. The
    // dialog is looked for at 1.8 s and 2.2 s, either side of 1 + 0.6 + 0.4 = 2 s.
    Seconds(0.9f);
    EXPECT_EQ(links.gameWins, 0);
    Seconds(0.2f);
    EXPECT_EQ(links.gameWins, 1);
    Seconds(0.7f);  // 0.6 s to the (absent) interstitial, 0.4 s more to the dialog
    EXPECT_EQ(dialogs.success, 0);
    Seconds(0.4f);
    EXPECT_EQ(dialogs.success, 1);
    EXPECT_TRUE(dialogs.lastHasReward);
    // A loss after the win is impossible.
    scene->TurnToGameLose(scene->ball());
    EXPECT_EQ(scene->gameStep, GameStep::Win);
    EXPECT_EQ(links.gameOvers, 0);
    EXPECT_EQ(links.gameWins, 1);
}

TEST_F(PlaySceneTest, RewardDependsOnWhichLevelIsWon) {
    ConfigMan::Instance().Reload();  // the challenge level is built from the shipped catalogue
    MakeRoomInLevelTable(kUpLevel);
    // The same layout as kUpLevel written as level content, so the identical shot wins the
    // challenge case as well.
    ElementData ball, balloon;
    ball.pos = {0, -300};
    balloon.id = 1;
    balloon.pos = {0, 100};
    balloon.size = std::array<float, 2>{72, 100};
    const std::string challengeLevel = WriteLevelContent(StorageData{{ball, balloon}, std::nullopt});
    struct Case {
        const char* name;
        int playerLevel;
        bool challenge;
        int wins, replays, challengeWins;
        bool hasReward;
    } cases[] = {
        {"current level", kUpLevel, false, 1, 0, 0, true},
        {"replay", kUpLevel + 5, false, 0, 1, 0, false},
        {"challenge", kUpLevel, true, 0, 0, 1, false},
    };
    // The played level is 901 throughout. A player at 901 gets a normal win with a reward, a
    // player at 906 a replay without one, and the challenge flag takes precedence even though the
    // player's level matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes let the counts of each case start at zero. The player level and the
        // challenge answers must be set after this, or they would be wiped.
        links = FakeLinks{};
        dialogs = DialogLog{};
        links.SetPlayerLevel(c.playerLevel);
        links.challenge = c.challenge;
        links.challengeContent = challengeLevel;
        ASSERT_TRUE(Load(kUpLevel));
        Shoot({0, -95});
        // Has to cover the flight as well as the 2 s between the last balloon and the success
        // dialog.
        Seconds(3.5f);
        EXPECT_EQ(links.gameWins, c.wins);
        EXPECT_EQ(links.replays, c.replays);
        EXPECT_EQ(links.challengeWins, c.challengeWins);
        EXPECT_EQ(dialogs.success, 1);
        EXPECT_EQ(dialogs.lastHasReward, c.hasReward);
    }
}

TEST_F(PlaySceneTest, LosesOnceWhenLeavingTheBounds) {
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, 95});  // straight down and out
    for (int i = 0; i < 240 && scene->gameStep == GameStep::Start; ++i) Frames(1);
    ASSERT_EQ(scene->gameStep, GameStep::End);
    // A loss is recorded in the moment it happens, unlike a win, which waits 1 s. Only the fail
    // dialog is delayed.
    EXPECT_EQ(links.gameOvers, 1);
    // Neither a second loss nor a late success may leave End or be recorded again.
    scene->TurnToGameLose(nullptr);
    GameHelper::Instance().OnGameSuccess();
    EXPECT_EQ(scene->gameStep, GameStep::End);
    EXPECT_EQ(links.gameOvers, 1);
    Seconds(0.9f);
    EXPECT_EQ(dialogs.fail, 0);
    Seconds(0.2f);
    EXPECT_EQ(dialogs.fail, 1);
}

TEST_F(PlaySceneTest, BoundsAreTwentyFiveUnitsOutside) {
    ASSERT_TRUE(Load(kUpLevel));
    // A weak shot is enough here: it just brings the scene to Start, the step in which leaving the
    // bounds is tested.
    Shoot({0, -10});
    ASSERT_EQ(scene->gameStep, GameStep::Start);
    auto* rb = scene->playerRb.get();
    rb->SetBodyType(engine::BodyType::Static);  // hold the ball where the test puts it
    // The limit is tried one unit to either side of 25: at edge + 24 the flight goes on, at edge +
    // 26 it is lost.
    float edge = scene->ndGameView->rect().xMax();
    scene->ball()->SetLocalPosition({edge + 24, 0, 0});
    Frames(2);
    EXPECT_EQ(scene->gameStep, GameStep::Start);
    scene->ball()->SetLocalPosition({edge + 26, 0, 0});
    Frames(2);
    EXPECT_EQ(scene->gameStep, GameStep::End);
}

TEST_F(PlaySceneTest, ABalloonOutOfBoundsLoses) {
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, -10});
    // With the ball held still inside the area, the loss can come from nothing but the balloon,
    // which is put 30 units above the top edge and so beyond the 25 allowed.
    scene->playerRb->SetBodyType(engine::BodyType::Static);
    engine::Node* balloon = scene->levelCompo->GetBalloons().front().get();
    ASSERT_TRUE(balloon);
    balloon->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType::Static);
    balloon->SetLocalPosition({0, scene->ndGameView->rect().yMax() + 30, 0});
    Frames(2);
    EXPECT_EQ(scene->gameStep, GameStep::End);
}

TEST_F(PlaySceneTest, RestartBeforeTheFailDialogCancelsIt) {
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, 95});
    for (int i = 0; i < 240 && scene->gameStep == GameStep::Start; ++i) Frames(1);
    ASSERT_EQ(scene->gameStep, GameStep::End);
    links.offerItems = true;  // keep the scene: the offer waits for an answer
    scene->OnRefreshClicked();
    EXPECT_EQ(scene->gameStep, GameStep::Refresh);
    // Longer than the delay of about 1 s before the fail dialog, so a count of zero shows that the
    // pending dialog was dropped and not merely late.
    Seconds(1.5f);
    EXPECT_EQ(dialogs.fail, 0);
    // Taking an item from the offer switches it on for this level and reloads.
    ASSERT_TRUE(links.pendingOffer);
    links.pendingOffer(true, ItemType::MAGNET);
    EXPECT_TRUE(links.IsItemUse(ItemType::MAGNET, false, kUpLevel));
    Frames(2);
    // The reload did not go through Load, so the new scene is read from Instance.
    EXPECT_NE(VorbelGameScene::Instance, nullptr);
    EXPECT_EQ(VorbelGameScene::Instance->gameStep, GameStep::Aim);
}

TEST_F(PlaySceneTest, ItemsFollowTheLevelKey) {
    // The real profile: items are stored per level key (challenge levels apart).
    auto& store = engine::KeyValueStore::Default();
    // Reopened in memory, so the profile starts without stored items and the ones set here do not
    // outlast the store.
    store.Close();
    store.Open(":memory:");
    // Replaces the fixture's fake profile until the end of this test, so the scene reads the items
    // that PlayerMan stores.
    ScopedService<ProfilePort> realProfile(ProfileService::Get());
    MakeRoomInLevelTable(kThornLevel);
    PlayerMan::Instance().InitData();
    PlayerMan::Instance().SetItemUse(ItemType::SHIELD, false, kThornLevel, true);
    // Level 901 gets items under its challenge key alone. Loaded below as an ordinary level it
    // must show neither the shield nor the hint, which fails if the two kinds of level share a
    // key.
    PlayerMan::Instance().SetItemUse(ItemType::SHIELD, true, kUpLevel, true);  // a challenge level's key
    PlayerMan::Instance().SetItemUse(ItemType::HINT, true, kUpLevel, true);
    ASSERT_TRUE(Load(kThornLevel));
    EXPECT_TRUE(scene->hasThorn);
    EXPECT_TRUE(scene->ndShield->activeSelf());
    EXPECT_TRUE(scene->startBall()->shield);
    EXPECT_TRUE(scene->startBall()->shieldObj->activeSelf());
    Load(kUpLevel);
    EXPECT_FALSE(scene->hasThorn);
    EXPECT_FALSE(scene->ndShield->activeSelf());
    EXPECT_FALSE(scene->startBall()->shield);
    EXPECT_FALSE(scene->IsItemInUse(ItemType::HINT));
    EXPECT_EQ(scene->ndDotView->childCount(), 0u);
    // Switched on for this level from the fail dialog: on for the next attempt.
    Shoot({0, 95});
    // Covers the fall out of the area and the 1 s before the fail dialog, which supplies the
    // failItem callback used next.
    Seconds(3);
    ASSERT_TRUE(dialogs.failItem);
    dialogs.failItem(ItemType::SHIELD);
    Frames(3);
    scene = VorbelGameScene::Instance;
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->startBall()->shield);
    EXPECT_TRUE(PlayerMan::Instance().IsItemUse(ItemType::SHIELD, false, kUpLevel));
}

TEST_F(PlaySceneTest, ShieldSurvivesAThorn) {
    links.SetItemUse(ItemType::SHIELD, false, kThornLevel, true);
    ASSERT_TRUE(Load(kThornLevel));
    Shoot({0, -95});
    // The ball meets the thorn after about 13 frames.
    EXPECT_TRUE(SoundPlayedWithin("knock", 25));
    EXPECT_EQ(scene->gameStep, GameStep::Start);
}

TEST_F(PlaySceneTest, AThornWithoutShieldLoses) {
    ASSERT_TRUE(Load(kThornLevel));
    Shoot({0, -95});
    // This call also advances the frames in which the ball reaches the thorn. Without it the step
    // checked next would still be Start.
    EXPECT_FALSE(SoundPlayedWithin("knock", 25));
    EXPECT_EQ(scene->gameStep, GameStep::End);
}

TEST_F(PlaySceneTest, HintRecordingReloadsAtOnceOnALossAndRecordsThePath) {
    links.Run().editor = true;
    links.Run().editorLevel = kUpLevel;
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, 95});
    ASSERT_EQ(scene->dots.size(), 1u);  // the release point
    VorbelGameScene* first = scene;
    // Recording skips the End step's dialog, so the loop waits for the scene instance itself to be
    // replaced.
    for (int i = 0; i < 240 && VorbelGameScene::Instance == first; ++i) Frames(1);
    ASSERT_NE(VorbelGameScene::Instance, first);  // reloaded, no dialog, no result recorded
    EXPECT_EQ(dialogs.fail, 0);
    EXPECT_EQ(links.gameOvers, 0);
    links.Run().editor = false;
}

TEST_F(PlaySceneTest, PauseStopsTimeAndResumeGoesOnInStart) {
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, -40});
    scene->OnPauseClicked();
    EXPECT_EQ(scene->gameStep, GameStep::Pause);
    EXPECT_EQ(E().time().timeScale, 0);
    engine::Vec3 before = scene->ball()->localPosition();
    // Frames keep passing under the pause, but with a time scale of 0 the ball must not move.
    Frames(30);
    EXPECT_EQ(scene->ball()->localPosition(), before);
    ASSERT_EQ(dialogs.pause, 1);
    // Calls what the pause dialog was given for its resume button. As the ball was already shot,
    // play returns to Start; paused before the shot, it returns to Aim.
    dialogs.resume();
    EXPECT_EQ(E().time().timeScale, 1);
    EXPECT_EQ(scene->gameStep, GameStep::Start);
}

TEST_F(PlaySceneTest, ResumeBeforeTheShotLeavesTheBallShootable) {
    ASSERT_TRUE(Load(kUpLevel));
    scene->OnPauseClicked();
    Frames(10);
    ASSERT_EQ(dialogs.pause, 1);
    dialogs.resume();
    EXPECT_EQ(scene->gameStep, GameStep::Aim);
    EXPECT_FALSE(scene->ndRefresh->activeSelf());  // shown with the first touch
    Shoot({0, -95});
    EXPECT_EQ(scene->gameStep, GameStep::Start);
    EXPECT_TRUE(scene->ndRefresh->activeSelf());
}

TEST_F(PlaySceneTest, APauseBetweenTheLossAndTheFailDialogStillEndsInTheDialog) {
    ASSERT_TRUE(Load(kUpLevel));
    Shoot({0, 95});
    for (int i = 0; i < 240 && scene->gameStep == GameStep::Start; ++i) Frames(1);
    ASSERT_EQ(scene->gameStep, GameStep::End);
    // Half of the 1 s delay runs before the pause. The 3 s under the pause do not count, and the
    // 0.6 s after resuming brings the total to 1.1 s, just past the dialog.
    Seconds(0.5f);
    scene->OnPauseClicked();
    Seconds(3);  // time stands still under the pause
    EXPECT_EQ(dialogs.fail, 0);
    dialogs.resume();
    // Resuming returns to End and not to Start, otherwise the lost attempt would go on and could
    // be lost a second time.
    EXPECT_EQ(scene->gameStep, GameStep::End);
    Seconds(0.6f);
    EXPECT_EQ(dialogs.fail, 1);
    EXPECT_EQ(links.gameOvers, 1);
}

// Every button of the play scene answers with the "button" sound first.
TEST_F(PlaySceneTest, EveryButtonPlaysTheButtonSound) {
    const std::vector<std::pair<const char*, void (VorbelGameScene::*)()>> handlers = {
        {"pause", &VorbelGameScene::OnPauseClicked},      {"refresh", &VorbelGameScene::OnRefreshClicked},
        {"setting", &VorbelGameScene::OnSettingClicked},  {"editor", &VorbelGameScene::OnEditorClicked},
        {"skin", &VorbelGameScene::OnSkinClicked},        {"level", &VorbelGameScene::OnLevelClicked},
        {"add time", &VorbelGameScene::OnAddTimeClicked}, {"sub time", &VorbelGameScene::OnSubTimeClicked},
        {"home", &VorbelGameScene::OnHomeClicked},        {"next", &VorbelGameScene::OnNextClicked},
    };
    // Counts button sounds among the persistent roots, where they outlive a scene change. Nodes
    // already being destroyed are left out, since they belong to sounds that have ended.
    auto playing = [this] {
        int n = 0;
        for (auto& root : E().scenes().persistent().roots())
            if (root->name() == "Sounds/button" && !root->destroying()) ++n;
        return n;
    };
    for (const auto& [name, handler] : handlers) {
        Seconds(2);  // the scene an earlier button asked for is loaded, its sound has ended
        VorbelGameScene* play = Load(kUpLevel);
        ASSERT_TRUE(play) << name;
        // Must be zero before the handler runs, or a sound left from the previous button would
        // pass for this one's.
        ASSERT_EQ(playing(), 0) << name;
        (play->*handler)();
        // Checked with no frame in between, so the handler itself has to start the sound, before
        // any scene change it asks for takes place.
        EXPECT_EQ(playing(), 1) << name;
        // The pause handler leaves the time scale at 0, which would stop the wait at the top of
        // the next round from letting anything finish.
        E().time().timeScale = 1;
    }
}

TEST_F(PlaySceneTest, RestartAfterTheLastBalloonIsIgnored) {
    // The win is recorded 1 s after the last balloon and the dialog follows at 2 s, so 0.5 s falls
    // before both and 1.5 s between them. Both moments are tried with the refresh button and with
    // the pause dialog's restart.
    struct Case {
        const char* name;
        float after;  // seconds after the last balloon
        bool throughPause;
    } cases[] = {
        {"refresh before the win is recorded", 0.5f, false},
        {"refresh before the dialog", 1.5f, false},
        {"pause dialog's restart before the win is recorded", 0.5f, true},
        {"pause dialog's restart before the dialog", 1.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        links = FakeLinks{};
        dialogs = DialogLog{};
        links.SetPlayerLevel(kUpLevel);
        ASSERT_TRUE(Load(kUpLevel));
        // This reference turns false once the node is destroyed, so it tells later whether the
        // scene was reloaded.
        engine::Ref<engine::Node> played(scene->node());
        Shoot({0, -95});
        for (int i = 0; i < 120 && scene->gameStep == GameStep::Start; ++i) Frames(1);
        ASSERT_EQ(scene->gameStep, GameStep::Win);
        // The button is hidden after a win, so the handler is called directly below to show that
        // it refuses the restart on its own.
        EXPECT_FALSE(scene->ndRefresh->activeSelf());
        Seconds(c.after);
        if (c.throughPause) {
            scene->OnPauseClicked();
            ASSERT_TRUE(dialogs.restart);
            // The restart is refused but must still set time running again: nothing else ends the
            // pause, and the win has yet to be recorded or shown.
            dialogs.restart();
        } else {
            scene->OnRefreshClicked();
        }
        // Brings each case to 2.5 s after the last balloon, past the dialog at 2 s.
        Seconds(2.5f - c.after);
        EXPECT_TRUE(played);  // not reloaded
        EXPECT_EQ(links.gameWins, 1);
        EXPECT_EQ(links.gameOvers, 0);
        EXPECT_EQ(dialogs.success, 1);
    }
}

// The counterpart of the ignored restart: while recording, the refresh button stays visible after
// the last balloon, the restart reloads the scene and no win is recorded.
TEST_F(PlaySceneTest, HintRecordingStillRestartsAfterTheLastBalloon) {
    links.Run().editor = true;
    links.Run().editorLevel = kUpLevel;
    ASSERT_TRUE(Load(kUpLevel));
    engine::Ref<engine::Node> first(scene->node());
    Shoot({0, -95});
    for (int i = 0; i < 120 && scene->gameStep == GameStep::Start; ++i) Frames(1);
    ASSERT_EQ(scene->gameStep, GameStep::Win);
    EXPECT_TRUE(scene->ndRefresh->activeSelf());
    scene->OnRefreshClicked();
    Frames(2);
    EXPECT_FALSE(first);  // reloaded for another recording
    EXPECT_TRUE(VorbelGameScene::Instance);
    EXPECT_EQ(links.gameWins, 0);
    links.Run().editor = false;
}

TEST_F(PlaySceneTest, AMissingLevelLeavesSafelyWithANotice) {
    engine::LogCapture log;
    // No level is registered under this id, so the scene has nothing to build.
    links.Run().currentLevel = 4040;
    // Where the scene goes back to (level select), when that scene exists.
    E().scenes().Register("Vorbel_LevelScene", [](engine::Scene&) {});
    ASSERT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
    Frames(1);  // the scene starts, finds no level and leaves at the end of the frame
    EXPECT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be built"));
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_LevelScene");
    EXPECT_EQ(VorbelGameScene::Instance, nullptr);
}

TEST_F(PlaySceneTest, HostileChallengeContentLeavesSafely) {
    links.challenge = true;
    // Parses as content but holds a single element, the ball. The generator needs at least two, so
    // it logs the count and yields no level.
    links.challengeContent = R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]}],"hints":null})";
    engine::LogCapture log;
    // Where a challenge goes back to (the lobby).
    E().scenes().Register("Vorbel_EditorLevelScene", [](engine::Scene&) {});
    ASSERT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
    Frames(1);
    EXPECT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(log.Contains("LevelGenerater elementDatas Count is <= 1"));
    // A failed challenge returns to this scene, while a missing ordinary level returns to
    // Vorbel_LevelScene.
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_EditorLevelScene");
}

}  // namespace
}  // namespace vorbel::testing
