// The settings and guidance dialogs on the real play scene and templates, headless,
// with the real profile, audio switches and dialog stack, driven by injected touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/AppConstant.h"
#include "game/core/tests/FakeChallenges.h"
#include "game/data/ConfigMan.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/screens/BackComponent.h"
#include "game/screens/HelpComponent.h"
#include "game/screens/RegisterLevelSelect.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/RegisterScreens.h"
#include "game/screens/SettingComponent.h"
#include "game/screens/VorbelDebugComponent.h"
#include "game/screens/VorbelLevelScene.h"
#include "game/screens/VorbelRateComponent.h"
#include "game/screens/tests/ScreenServices.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

using engine::Node;

// Works the settings, rate, help and debug dialogs of a loaded play scene by touch, then checks
// the nodes shown, the texts, the profile and the calls the scripted host received. Load sets the
// profile's level and the current level before it loads the scene, because the two decide which
// dialog opens by itself. TopDialog looks only at the last dialog of the stack, so one covered by
// another counts as absent. Tests move time by running frames at 60 a second, and have to wait out
// animations and timers themselves.
class ScreensTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterLevelSelectComponents();
        RegisterProgressionDialogs();
        RegisterScreens();
        // The installed host is shared by the whole process, so the earlier one is kept here and
        // put back in TearDown.
        previousHost = AndroidUtils::InstalledHost();
        AndroidUtils::UseHost(host);
        host->SetStrAnswer("getVersion", "3.4.5");
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        // Fixed to English because tests compare shown texts with English words, such as the
        // notice after binding.
        engine::Localization::Get().SetLanguage("en");
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
        engine::EventSystem::Ensure();
        // A static flag that outlives the fixture. It is reset here and in TearDown, so the debug
        // test cannot change what the settings button opens in another test.
        Constant::IsDebug = false;
    }
    void TearDown() override {
        Constant::IsDebug = false;
        // Runs before the host is put back, so whatever the base class tears down still meets the
        // scripted host.
        DataTest::TearDown();
        AndroidUtils::UseHost(previousHost);
        engine::TemplateLibrary::Get().Clear();
    }

    // The play scene of a built-in level with the profile at profileLevel.
    VorbelGameScene* Load(int level, int profileLevel) {
        // Both levels have to be in place before the scene loads: profile 1 brings the help, and
        // level 3 as the player's own brings the rate prompt.
        PlayerMan::Instance().ForceSetLevel(profileLevel);
        GameMan::Instance().currentLevel = level;
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        // Callers check the returned scene themselves.
        EXPECT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
        Frames(2);
        return VorbelGameScene::Instance;
    }
    void Frames(int n) { E().RunFrames(n, 1.0f / 60.0f); }
    // Rounded and not cut, so a product just under a whole number does not lose a frame: 0.3 s
    // gives 18 frames.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }

    // A tap takes two frames, 1/30 s, which also count for the timers and animations of an open
    // dialog.
    void Tap(Node* n) {
        ASSERT_TRUE(n);
        engine::Vec2 at = E().camera().WorldToScreen(n->position().xy());
        E().input().Press(0, at);
        Frames(1);
        E().input().Release(0, at);
        Frames(1);
    }
    // The settings dialog, opened by the play scene's settings button.
    SettingComponent* OpenSettings(VorbelGameScene* scene) {
        Tap(scene->node()->Find("LeftTopUI/Setting"));
        Seconds(0.3f);  // the opening animation
        return TopDialog<SettingComponent>();
    }
    // Gives null both for an empty stack and for a top dialog of another type, so a false result
    // does not mean that no dialog is open.
    template <class T>
    T* TopDialog() {
        auto& stack = DialogManager::Instance().dialogStack;
        Node* top = stack.empty() ? nullptr : stack.back().get();
        return top ? top->GetComponent<T>() : nullptr;
    }
    static Node* Child(engine::Component* c, const char* path) { return c->node()->Find(path); }
    // A node under a hidden parent is not shown even if its own flag is on, and a null node reads
    // as not shown.
    static bool Shown(Node* n) { return n && n->activeInHierarchy(); }

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    // Built with the fixture, before SetUp runs, so the ports already lead to the real services
    // when the profile is initialised.
    ScreenServices services;
    std::shared_ptr<HostBridge> previousHost;
};

// Each switch shows its on look with nothing stored, and a tap on its row flips the
// stored switch and the look; a second tap flips both back.
TEST_F(ScreensTest, SwitchRowsFlipTheirSwitchAndLook) {
    // Level 2 opens neither the help nor the rate prompt, so nothing covers the settings button.
    VorbelGameScene* scene = Load(2, 2);
    ASSERT_TRUE(scene);
    SettingComponent* s = OpenSettings(scene);
    ASSERT_TRUE(s);
    AudioPlayer& audio = AudioPlayer::Instance();
    // on and off are pointers to members, read as s->*c.on, so one loop can serve four rows. The
    // Day row is inverted: its switch is on while dark mode is off.
    struct Case {
        const char* row;
        Node* SettingComponent::*on;
        Node* SettingComponent::*off;
        std::function<bool()> value;
    } cases[] = {
        {"Panel/Sound", &SettingComponent::ndAudioOn, &SettingComponent::ndAudioOff,
         [&] { return audio.IsEffectOn(); }},
        {"Panel/Music", &SettingComponent::ndMusicOn, &SettingComponent::ndMusicOff,
         [&] { return audio.IsMusicOn(); }},
        {"Panel/Vibration", &SettingComponent::ndVibrateOn, &SettingComponent::ndVibrateOff,
         [&] { return audio.IsVibrateOn(); }},
        {"Panel/Day", &SettingComponent::ndDayOn, &SettingComponent::ndDayOff,
         [] { return !PlayerMan::Instance().IsDarkMode(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(c.value());
        EXPECT_TRUE(Shown(s->*c.on));
        EXPECT_FALSE(Shown(s->*c.off));
        Tap(Child(s, c.row));
        EXPECT_FALSE(c.value());
        EXPECT_FALSE(Shown(s->*c.on));
        EXPECT_TRUE(Shown(s->*c.off));
        Tap(Child(s, c.row));
        EXPECT_TRUE(c.value());
        EXPECT_TRUE(Shown(s->*c.on));
    }
    // Stored as the audio player reads them at the next start.
    Tap(Child(s, "Panel/Sound"));
    // The default of 1 is what a missing key would give, so 0 proves that the tap stored the
    // switch.
    EXPECT_EQ(Store().GetInt("effect_on", 1), 0);
}

// With sound off no effect voice is made any more, the settings' own buttons included.
TEST_F(ScreensTest, SoundOffSilencesEffects) {
    VorbelGameScene* scene = Load(2, 2);
    SettingComponent* s = OpenSettings(scene);
    ASSERT_TRUE(s);
    AudioPlayer& audio = AudioPlayer::Instance();
    Tap(Child(s, "Panel/Sound"));
    ASSERT_FALSE(audio.IsEffectOn());
    Seconds(2);  // the last button voices end
    // Compared with the size from before, not with zero, so the check holds whatever the list
    // still keeps.
    size_t before = audio.effects.size();
    Tap(Child(s, "Panel/Vibration"));
    // The tap above tries a button's own sound; this asks the player directly, past any button.
    audio.PlayEffectByKey("knock");
    EXPECT_EQ(audio.effects.size(), before);
    EXPECT_FALSE(audio.IsPlayingEffect("button"));
    EXPECT_FALSE(audio.IsPlayingEffect("knock"));
}

// Music off pauses the playing track at once; on resumes it.
TEST_F(ScreensTest, MusicSwitchPausesAndResumesMusic) {
    VorbelGameScene* scene = Load(2, 2);
    AudioPlayer& audio = AudioPlayer::Instance();
    audio.PlayMusicByKey("firework", true);
    ASSERT_EQ(audio.musics.size(), 1u);
    // The player owns the source and the test only looks at it. Holding the same pointer
    // throughout shows that this track is paused and resumed, not replaced by a new one.
    engine::AudioSource* track = audio.musics[0].get();
    ASSERT_TRUE(track);
    SettingComponent* s = OpenSettings(scene);
    ASSERT_TRUE(s);
    Tap(Child(s, "Panel/Music"));
    EXPECT_TRUE(track->isPaused());
    EXPECT_FALSE(audio.IsMusicPlaying());
    Tap(Child(s, "Panel/Music"));
    EXPECT_FALSE(track->isPaused());
}

// Day mode re-themes the running play scene at once: background picture and title
// text, and back again; each press is tracked.
TEST_F(ScreensTest, DayModeRethemesTheRunningScene) {
    VorbelGameScene* scene = Load(2, 2);
    ASSERT_TRUE(scene);
    auto* bg = scene->node()->Find("bg")->GetComponent<engine::Image>();
    auto* title = scene->node()->Find("LevelTitle/Label")->GetComponent<engine::Text>();
    ASSERT_TRUE(bg && title);
    ASSERT_EQ(bg->spriteName(), "Textures/bg");
    // Read from the scene before the switch, so the way back is compared with the colour the
    // template really gave.
    engine::Color normalText = title->color;
    SettingComponent* s = OpenSettings(scene);
    ASSERT_TRUE(s);
    // Forgets the calls made while loading and opening, so the count of 2 at the end stands for
    // the two presses alone.
    host->ClearCalls();
    Tap(Child(s, "Panel/Day"));
    EXPECT_TRUE(PlayerMan::Instance().IsDarkMode());
    EXPECT_EQ(bg->spriteName(), "Textures/bg2");
    EXPECT_EQ(title->color, Constant::DarkColor);
    const ScriptedHost::HostCall* track = host->Last("trackEvent");
    ASSERT_TRUE(track);
    EXPECT_EQ(HostArgText(track->args, 0), "DarkModeClick");
    EXPECT_EQ(HostArgText(track->args, 1), "{}");
    Tap(Child(s, "Panel/Day"));
    EXPECT_EQ(bg->spriteName(), "Textures/bg");
    EXPECT_EQ(title->color, normalText);
    EXPECT_EQ(host->CountOf("trackEvent"), 2);
}

TEST_F(ScreensTest, VersionReadsVAndTheHostVersion) {
    SettingComponent* s = OpenSettings(Load(2, 2));
    ASSERT_TRUE(s && s->lblVersion);
    EXPECT_EQ(s->lblVersion->text(), "v3.4.5");
}

// Without a sign-in flow the bind button is greyed out with its reason; with one it
// runs it and a success that binds the account shows the notice and the bound group.
TEST_F(ScreensTest, BindSectionFollowsSignIn) {
    VorbelGameScene* scene = Load(2, 2);
    SettingComponent* s = OpenSettings(scene);
    ASSERT_TRUE(s && s->btnBind);
    EXPECT_TRUE(Shown(s->ndBindFB));
    EXPECT_FALSE(Shown(s->ndBindedFB));
    EXPECT_FALSE(s->btnBind->interactable());
    EXPECT_TRUE(Shown(s->ndBindUnavailable));
    Child(s, "Panel/Close")->GetComponent<engine::Button>()->Click();
    Frames(1);

    // A level service, but no social identity on this device (the desktop without a
    // test identity): the reason is given instead of a button that cannot work.
    FakeChallenges challenges;
    ScopedService<ChallengePort> installed(challenges);
    s = OpenSettings(scene);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->btnBind->interactable());
    EXPECT_TRUE(Shown(s->ndBindUnavailable));
    EXPECT_EQ(s->ndBindUnavailable->GetComponent<engine::Text>()->text(), SettingComponent::kNoSocialSignIn);
    Child(s, "Panel/Close")->GetComponent<engine::Button>()->Click();
    Frames(1);

    host->SetIntAnswer("hasSocialSignIn", 1);
    s = OpenSettings(scene);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->btnBind->interactable());
    EXPECT_FALSE(Shown(s->ndBindUnavailable));
    Tap(s->btnBind->node());
    EXPECT_EQ(challenges.signIns, 1);
    ASSERT_TRUE(challenges.signInDone);
    PlayerMan::Instance().UpdatePlayerName("Ada", "ada@example.org", "fb1", "token");
    PlayerMan::Instance().UpdatePlayerId(7);
    challenges.signInDone(true);
    auto* notice = TopDialog<NoticeComponent>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblInfo->text(), "Bind Facebook success");
    EXPECT_FALSE(Shown(s->ndBindFB));
    EXPECT_TRUE(Shown(s->ndBindedFB));
    EXPECT_EQ(s->lblName->text(), "Ada");
    EXPECT_EQ(s->lblUid->text(), "uid:7");
}

TEST_F(ScreensTest, ContactOpensTheFeedbackMail) {
    SettingComponent* s = OpenSettings(Load(2, 2));
    ASSERT_TRUE(s);
    Tap(Child(s, "Panel/Contact"));
    const ScriptedHost::HostCall* mail = host->Last("sendEmail");
    ASSERT_TRUE(mail);
    EXPECT_EQ(HostArgText(mail->args, 0), AppConstant::FeedBackEmail);
    EXPECT_EQ(HostArgText(mail->args, 1), "Vorbel Feedback");
    std::string body = HostArgText(mail->args, 2);
    // The version is known from SetUp and checked with its value; the language and the model are
    // checked by their labels only.
    EXPECT_NE(body.find("\nVersion=3.4.5\nLanguage="), std::string::npos) << body;
    EXPECT_NE(body.find("\nModel="), std::string::npos) << body;
}

// The rate prompt opens when level 3 (id % 5 == 3) is entered as the player's level.
TEST_F(ScreensTest, RateLeadsToTheStoreAndRemembersTheRating) {
    // The rated case has to come last: the rating stays in the profile, and after it the prompt
    // does not open again.
    struct Case {
        const char* button;
        bool rated;
    } cases[] = {{"Panel/Later", false}, {"Panel/Close", false}, {"Panel/Rate", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The flag lives in the GameMan singleton and outlasts the scene, so it is cleared before
        // each load.
        GameMan::Instance().showedRate = false;
        Load(3, 3);
        Seconds(0.3f);
        auto* rate = TopDialog<VorbelRateComponent>();
        ASSERT_TRUE(rate);
        host->ClearCalls();
        Tap(Child(rate, c.button));
        EXPECT_FALSE(TopDialog<VorbelRateComponent>());
        EXPECT_EQ(PlayerMan::Instance().player->rated, c.rated);
        EXPECT_EQ(host->CountOf("openApplicationMarket"), c.rated ? 1 : 0);
        if (c.rated) {
            EXPECT_EQ(HostArgText(host->Last("openApplicationMarket")->args, 0), AppConstant::PackageName);
        }
    }
    // Rated, it never opens again.
    GameMan::Instance().showedRate = false;
    // With the flag cleared and the same level entered again, only the stored rating can hold the
    // prompt back.
    Load(3, 3);
    Seconds(0.3f);
    EXPECT_FALSE(TopDialog<VorbelRateComponent>());
}

// A level-1 profile gets the help 0.3 s after the level starts; the guide starts with
// "left_help" turning counter-clockwise and alternates every 3 s.
TEST_F(ScreensTest, HelpGuideAlternatesEveryThreeSeconds) {
    // Load runs just two frames, 1/30 s, so the help is not up yet. The wait below brings the
    // total to 20 frames, past 0.3 s.
    Load(1, 1);
    EXPECT_FALSE(TopDialog<HelpComponent>());
    Seconds(0.3f);
    HelpComponent* help = TopDialog<HelpComponent>();
    ASSERT_TRUE(help && help->ndControl && help->lblTips);
    const std::string leftTip = engine::Localization::Get().Text("left_help");
    const std::string rightTip = engine::Localization::Get().Text("right_help");
    // Were the two texts equal, the steps below could not tell left from right.
    ASSERT_NE(leftTip, rightTip);
    auto expectStep = [&](bool left) {
        EXPECT_EQ(help->lblTips->text(), left ? leftTip : rightTip);
        EXPECT_EQ(Shown(help->ndLeftDown), left);
        EXPECT_EQ(Shown(help->ndRightUp), left);
        EXPECT_EQ(Shown(help->ndLeftUp), !left);
        EXPECT_EQ(Shown(help->ndRightDown), !left);
        float before = help->ndControl->localRotation();
        Seconds(0.5f);
        float turned = help->ndControl->localRotation() - before;
        // 100 degrees in 0.5 s is 200 a second, or about 3.3 a frame, so the tolerance of 4 allows
        // for one frame of difference.
        EXPECT_NEAR(turned, left ? 100.0f : -100.0f, 4.0f);
    };
    Frames(1);
    {
        SCOPED_TRACE("first step");
        expectStep(true);
    }
    // expectStep has already used 0.5 s of the step, so 2.5 s more reach the 3 s change.
    Seconds(2.5f);  // 3 s after the dialog opened
    {
        SCOPED_TRACE("second step");
        expectStep(false);
    }
    Seconds(2.5f);
    {
        SCOPED_TRACE("third step");
        expectStep(true);
    }
    Tap(Child(help, "Panel/Ok"));
    EXPECT_FALSE(TopDialog<HelpComponent>());
    // Longer than one 3 s step, so a timer that was still alive would have fired within the wait.
    Seconds(4);  // the closed dialog's timer went with it
    EXPECT_TRUE(DialogManager::Instance().dialogStack.empty());
}

// On a notched (taller than 16:9) screen the guide's trails are made thinner by the
// excess of the screen's height ratio.
TEST_F(ScreensTest, HelpTrailsThinOnANotchedScreen) {
    // The second case worked out: 1440 / 720 is 2, 16 / 9 is about 1.778, their ratio is 1.125,
    // and the width falls to about 0.889 of itself. The first case has the same tall screen but no
    // notch, and keeps its full width.
    struct Case {
        int notch;
        float widthScale;
    } cases[] = {{0, 1.0f}, {1, 1.0f / (2.0f / (16.0f / 9))}};
    Load(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notch);
        host->SetIntAnswer("isNotchScreen", c.notch);
        E().camera().screenHeight = 1440;  // 720 x 1440: a 2:1 screen
        // Opened by hand, because level 2 does not bring up the help by itself.
        HelpComponent* help = HelpComponent::CreateAndPop(1);
        ASSERT_TRUE(help && help->redTail && help->blueTail);
        // Read before the first frame runs, while the trails still have the template's widths.
        float red = help->redTail->startWidth, blue = help->blueTail->startWidth;
        Frames(1);
        EXPECT_NEAR(help->redTail->startWidth, red * c.widthScale, 0.01f);
        EXPECT_NEAR(help->blueTail->startWidth, blue * c.widthScale, 0.01f);
        // Closes the dialog and restores the height, so the next case starts from the same state.
        DialogManager::Instance().CloseAll();
        E().camera().screenHeight = 1280;
    }
}

TEST_F(ScreensTest, NoHelpPastTheFirstLevel) {
    Load(2, 2);
    // Well past the 0.3 s after which a level-1 profile would see the help.
    Seconds(1);
    EXPECT_FALSE(TopDialog<HelpComponent>());
}

// In debug builds the settings button opens the level jump: minus stops at 1, confirm
// makes the level the player's and plays it.
TEST_F(ScreensTest, DebugJumpPlaysTheChosenLevel) {
    Constant::IsDebug = true;
    VorbelGameScene* scene = Load(2, 1);
    Seconds(0.5f);
    // A level-1 profile can be met by the help, which would take the tap meant for the settings
    // button. The loop relies on Close taking the dialog off the stack at once.
    while (!DialogManager::Instance().dialogStack.empty())
        DialogManager::Instance().Close(DialogManager::Instance().dialogStack.back().get());
    Tap(scene->node()->Find("LeftTopUI/Setting"));
    Seconds(0.3f);
    auto* debug = TopDialog<VorbelDebugComponent>();
    ASSERT_TRUE(debug && debug->lblLevel);
    EXPECT_FALSE(TopDialog<SettingComponent>());
    // Starts from the profile's level 1, not from level 2 that is being played.
    EXPECT_EQ(debug->lblLevel->text(), "Level:1");
    Tap(Child(debug, "Panel/Decrease"));
    EXPECT_EQ(debug->lblLevel->text(), "Level:1");
    for (int i = 0; i < 3; ++i) Tap(Child(debug, "Panel/Add"));
    Tap(Child(debug, "Panel/Decrease"));
    // Three up and one down from 1 gives 3, so the refused step below 1 has left no debt behind.
    EXPECT_EQ(debug->lblLevel->text(), "Level:3");
    Tap(Child(debug, "Panel/Confirm"));
    Frames(2);
    EXPECT_EQ(PlayerMan::Instance().GetLevel(), 3);
    ASSERT_TRUE(VorbelGameScene::Instance);
    // Instance is read afresh, since scene belongs to the play scene that was left. The id shows
    // that the chosen level is really being played and not only stored.
    EXPECT_EQ(VorbelGameScene::Instance->config.id, 3);
}

// Back leaves for level select with the time running again.
TEST_F(ScreensTest, BackLeadsToLevelSelect) {
    VorbelGameScene* scene = Load(2, 2);
    auto* back = scene->node()->AddComponent<BackComponent>();
    // Stands for a paused game: without the reset to 1, level select would open with its time
    // standing still.
    E().time().timeScale = 0;
    back->OnBackClicked();
    Frames(2);
    EXPECT_EQ(E().time().timeScale, 1.0f);
    ASSERT_TRUE(E().scenes().active());
    EXPECT_EQ(E().scenes().active()->name(), "SelectScene");
    Node* root = E().scenes().active()->roots().empty() ? nullptr : E().scenes().active()->roots()[0].get();
    ASSERT_TRUE(root);
    // The scene's name alone would not show that it was filled, so its component is looked for
    // under the first root.
    EXPECT_TRUE(root->GetComponentInChildren<VorbelLevelScene>());
}

}  // namespace
}  // namespace vorbel
