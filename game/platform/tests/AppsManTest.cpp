/*
 * Drives the title catalogue through its singleton and checks which sibling titles are offered,
 * what selecting a title changes, and how the play-other and import buttons use both. Recording
 * fakes stand behind the analytics, ads and dialog ports, so a test acts and then reads what was
 * asked of them. Selecting a title raises its entry count, which steers later offers, so the order
 * of SelectApp calls inside a test decides its expected draws. Init has already recorded a login
 * event and one ad interval when a test body begins.
 */
#include "game/platform/AppsMan.h"

#include <gtest/gtest.h>

#include <map>

#include "CrossTestSupport.h"
#include "HostTestSupport.h"
#include "engine/core/Random.h"
#include "game/core/AppConstant.h"
#include "game/core/tests/FakeDialogs.h"
#include "game/platform/ImportComponent.h"

using namespace vorbel;

namespace {

// The fakes and their ScopedService guards are members, so they are in place before SetUp runs and
// catch what Init reports.
class AppsManTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Seeding before Init makes the random offers the same on each run.
        engine::Random::Global().Seed(7);
        apps().Init();
    }
    void TearDown() override {
        // SelectApp overwrites these process-wide strings. Without putting them back, the empty
        // prefixes left by selecting None would reach the next test.
        AppConstant::GamePrefix = "Vorbel/";
        AppConstant::ScenePrefix = "Vorbel_";
        AppConstant::CurrentGameName = "Vorbel";
        HostTest::TearDown();
    }
    static AppsMan& apps() { return AppsMan::Instance(); }
    // How often each title is offered in n draws.
    std::map<AppName, int> Offers(AppName excluded, int n) {
        std::map<AppName, int> seen;
        // operator[] starts a title at zero, and a title that is not drawn gets no key. Comparing
        // whole maps therefore also proves that nothing else was offered.
        for (int i = 0; i < n; ++i) ++seen[apps().GetRandomPromCfg(excluded).name];
        return seen;
    }

    // The fakes are declared before the guards that refer to them, so they are destroyed after the
    // guards.
    RecordingAnalytics analytics;
    RecordingAds ads;
    FakeDialogs dialogs;
    ScopedService<AnalyticsPort> useAnalytics{analytics};
    ScopedService<AdsPort> useAds{ads};
    ScopedService<DialogPort> useDialogs{dialogs};
};

TEST_F(AppsManTest, InitOffersFourSiblingsAndReportsTheLogin) {
    ASSERT_EQ(apps().GetAppConfigs().size(), 4u);
    int high = 0;
    for (const PromCfg& cfg : apps().GetAppConfigs()) {
        EXPECT_NE(cfg.name, AppName::Vorbel);
        EXPECT_NE(cfg.name, AppsMan::kImportExcluded);
        // The comparison adds 0 or 1, so together with the check below the sum of 1 means one
        // sibling at priority 12 and three at 9.
        high += cfg.priority == 12;
        EXPECT_TRUE(cfg.priority == 9 || cfg.priority == 12);
    }
    EXPECT_EQ(high, 1);
    EXPECT_EQ(analytics.Names(), std::vector<std::string>{"login"});
    EXPECT_EQ(ads.intervals, std::vector<int32_t>{50});
}

TEST_F(AppsManTest, SelectingATitleSetsPrefixesIntervalAndCounts) {
    apps().SelectApp(AppName::Vorbel);
    EXPECT_EQ(AppConstant::GamePrefix, "Vorbel/");
    EXPECT_EQ(AppConstant::ScenePrefix, "Vorbel_");
    EXPECT_EQ(AppConstant::CurrentGameName, "Vorbel");
    EXPECT_EQ(ads.intervals.back(), 50);
    EXPECT_EQ(apps().PlayedCount(AppName::Vorbel), 1);
    ASSERT_EQ(analytics.events.back().name, "Common_EnterGame");
    EXPECT_EQ(analytics.events.back().params.at("name"), "Vorbel");

    // None clears both prefixes, yet its name still reads "None" and the interval is the default
    // 50. The last event is still the one from entering Vorbel.
    apps().SelectApp(AppName::None);
    EXPECT_EQ(AppConstant::GamePrefix, "");
    EXPECT_EQ(AppConstant::ScenePrefix, "");
    EXPECT_EQ(AppConstant::CurrentGameName, "None");
    EXPECT_EQ(ads.intervals.back(), 50);
    EXPECT_EQ(apps().GetCurrentAppPrefix(), "");
    EXPECT_EQ(analytics.events.back().name, "Common_EnterGame");  // None is not entered

    apps().SelectApp(AppName::SandSpire);
    EXPECT_EQ(ads.intervals.back(), 70);
    EXPECT_EQ(AppConstant::ScenePrefix, "SandSpire_");
}

// Titles without a longer interval get 50 seconds, and so does a value outside the catalogue such
// as 42.
TEST_F(AppsManTest, IntervalTable) {
    const struct {
        AppName name;
        int32_t seconds;
    } cases[] = {{AppName::Vorbel, 50},         {AppName::SandSpire, 70}, {AppName::ReefRun, 70},
                 {AppName::GlassGrove, 50},     {AppName::WindWheel, 50}, {AppName::None, 50},
                 {static_cast<AppName>(42), 50}};
    for (const auto& c : cases)
        EXPECT_EQ(apps().GetAdsInterval(c.name), c.seconds) << static_cast<int>(c.name);
    int longer = 0;
    // Counting the 70-second entries shows that SandSpire and ReefRun are the only two in the
    // whole table.
    for (const auto& [prefix, seconds] : apps().adsIntervalMap) longer += seconds == 70;
    EXPECT_EQ(longer, 2);
    EXPECT_EQ(apps().adsIntervalMap.size(), 18u);  // 17 titles of the catalogue and one that left it
    EXPECT_EQ(AppPrefix(static_cast<AppName>(20)), "");
}

TEST_F(AppsManTest, TheLeastEnteredTitlesAreOfferedFirstThenTheHighestPriority) {
    // Nothing has been entered, so all four siblings tie at zero and priority alone decides:
    // LanternSwing wins all 50 draws.
    EXPECT_EQ(Offers(AppName::None, 50), (std::map<AppName, int>{{AppName::LanternSwing, 50}}));

    apps().SelectApp(AppName::LanternSwing);
    // LanternSwing now has one entry against zero for the others, which outweighs its priority.
    // The remaining three share priority 9, so 300 draws give each about 100, and the bound of 60
    // leaves room for chance.
    const auto after = Offers(AppName::None, 300);
    EXPECT_EQ(after.count(AppName::LanternSwing), 0u);
    ASSERT_EQ(after.size(), 3u);
    for (const auto& [name, times] : after) EXPECT_GT(times, 60) << static_cast<int>(name);

    // The excluded title is neither offered nor counted for the least entered.
    apps().SelectApp(AppName::OrbitGarden);
    apps().SelectApp(AppName::TiltTower);
    // LanternSwing, OrbitGarden and TiltTower stand at one entry, PaperFerry at zero. With
    // PaperFerry excluded the minimum is 1, the three tie, and priority picks LanternSwing. Had
    // its zero been counted, no title would match the minimum.
    EXPECT_EQ(Offers(AppName::PaperFerry, 30), (std::map<AppName, int>{{AppName::LanternSwing, 30}}));
}

TEST_F(AppsManTest, PlayCountIsReportedOnceUntilMoreTitlesAreEntered) {
    apps().SelectApp(AppName::Vorbel);
    apps().SelectApp(AppName::TiltTower);
    apps().FlushTrackLog();
    ASSERT_EQ(analytics.events.back().name, "Common_PlayCount");
    EXPECT_EQ(analytics.events.back().params.at("count"), "2");
    // Taken after the first flush, so an equal size later proves that the second flush added no
    // event.
    const size_t count = analytics.events.size();
    apps().FlushTrackLog();
    EXPECT_EQ(analytics.events.size(), count);
}

TEST_F(AppsManTest, RewardsGoOnlyToThisTitle) {
    int answers = 0;
    apps().SelectApp(AppName::TiltTower);
    EXPECT_EQ(apps().GetWatchAdsDiamonds(), 0);
    EXPECT_EQ(apps().GetDiamonds(), 0);
    // The callback counts any answer, so zero means it was not called at all, not that it was
    // called with false.
    apps().CheckAndShowRewardVideo("revive", [&](bool) { ++answers; });
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(ads.videos.empty());

    apps().SelectApp(AppName::Vorbel);
    EXPECT_EQ(apps().GetWatchAdsDiamonds(), 70);
    // The ads fake answers true before the call returns, so the count can be checked on the next
    // line without waiting.
    apps().CheckAndShowRewardVideo("revive", [&](bool watched) { answers += watched; });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(ads.videos, std::vector<std::string>{"revive"});
}

TEST_F(AppsManTest, MultisamplingFollowsTheOneTitleThatAsksForIt) {
    apps().SelectApp(AppsMan::kMultisampledApp);
    EXPECT_EQ(apps().antiAliasingSamples, 0);
    apps().SelectApp(AppName::Vorbel);
    EXPECT_EQ(apps().antiAliasingSamples, 4);
}

// A play-other button on a node of the active scene.
PlayerOtherComponent* PlayOtherButton(AppName excluded) {
    engine::Node* node = engine::Node::Create("PlayOther");
    auto* button = node->AddComponent<PlayerOtherComponent>();
    button->excludeAppName = excluded;
    return button;
}

TEST_F(AppsManTest, PlayOtherWithoutTheTitleInThisBuildComesBackAfterANotice) {
    // Only Vorbel's scene is registered by this test. The title drawn, LanternSwing, has none to
    // load, which leads to the notice.
    engine::Engine::Get().scenes().Register("Vorbel_GameScene", [](engine::Scene&) {});
    apps().SelectApp(AppName::Vorbel);
    PlayOtherButton(AppName::Vorbel)->PlayOtherClicked();

    EXPECT_EQ(apps().GetCurrentName(), AppName::LanternSwing);
    ASSERT_GE(analytics.events.size(), 2u);
    // Entering LanternSwing records its own event last, so ZPlayOther is one before the end. Its
    // parameter holds Vorbel, not the title drawn.
    const auto& zplay = analytics.events[analytics.events.size() - 2];
    EXPECT_EQ(zplay.name, "ZPlayOther");
    EXPECT_EQ(zplay.params.at("name"), "Vorbel");
    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"notice"});
    ASSERT_TRUE(dialogs.noticeOk);

    // Calling the stored handler stands for pressing OK. Until then LanternSwing stays the current
    // title, and only this call brings Vorbel back and queues its scene.
    dialogs.noticeOk();
    EXPECT_EQ(apps().GetCurrentName(), AppName::Vorbel);
    EXPECT_EQ(AppConstant::ScenePrefix, "Vorbel_");
    EXPECT_EQ(engine::Engine::Get().scenes().pendingScene(), "Vorbel_GameScene");
}

TEST_F(AppsManTest, PlayOtherGoesThroughTheResourceLoadingSceneWhenThereIsOne) {
    engine::Engine::Get().scenes().Register(AppsMan::kResourceLoadingScene, [](engine::Scene&) {});
    PlayOtherButton(AppName::None)->PlayOtherClicked();
    // The loading scene takes precedence over the notice, even though this test registers no scene
    // for the title drawn.
    EXPECT_EQ(engine::Engine::Get().scenes().pendingScene(), AppsMan::kResourceLoadingScene);
    EXPECT_TRUE(dialogs.opened.empty());
}

TEST_F(AppsManTest, ImportButtonShowsOnlyWhenCrossIsOnAndChangesItsIconEvery3Seconds) {
    engine::Node* hidden = engine::Node::Create("Import");
    hidden->AddComponent<ImportComponent>();
    // The first step lets the component start, and with crossOpened not yet set it hides its own
    // node.
    engine::Engine::Get().Step(1.0f / 60);
    EXPECT_FALSE(hidden->activeSelf());

    apps().crossOpened = true;
    apps().SelectApp(AppName::LanternSwing);  // the other three are now the least entered
    engine::Node* node = engine::Node::Create("Import");
    auto* import = node->AddComponent<ImportComponent>();
    engine::Engine::Get().Step(1.0f / 60);
    ASSERT_TRUE(node->activeSelf());
    std::map<AppName, int> shown;
    AppName last = import->current.name;
    // Each round adds 2.5 s, short of the limit, then 1 s more to reach 3.5 s and force a new
    // draw. Sixty draws give all three least entered titles ample chance to appear.
    for (int i = 0; i < 60; ++i) {
        import->Update(2.5f);
        EXPECT_EQ(import->current.name, last) << "changed before 3 s";
        import->Update(1.0f);
        ++shown[import->current.name];
        last = import->current.name;
    }
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.count(AppName::LanternSwing), 0u);

    import->Stop();
    import->Update(10);
    // Once stopped, even 10 s more leaves the icon alone, so the click below must enter the title
    // that was last shown.
    EXPECT_EQ(import->current.name, last);
    import->ClickIcon();
    EXPECT_EQ(apps().GetCurrentName(), last);
    EXPECT_EQ(analytics.events.back().name, "CrossClicked");
    EXPECT_EQ(analytics.events.back().params.at("name"), AppPrefix(last));
}

}  // namespace
