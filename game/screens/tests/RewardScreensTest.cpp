// The reward dialogs, the revive countdown and the diamond counter on the real play
// scene and templates, with the real ads and reward managers over a scripted host:
// a video is asked of the host and answered by the host's callbacks.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AdsManager.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/FailComponent.h"
#include "game/screens/GetItemComponent.h"
#include "game/screens/LackDiamondsComponent.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/ReviveComponent.h"
#include "game/screens/VorbelItemComponent.h"
#include "game/screens/tests/RewardFixture.h"
#include "game/shell/DialogManager.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

using engine::Node;

// Takes each dialog from opening to its answer, with touches injected into the input and the video
// callbacks fired by the scripted host. A dialog test loads the play scene, opens the dialog with
// a lambda that records what the caller hears, taps nodes found by path, and compares the records,
// the dialog stack, the profile and the host's call log. HostPlaysVideo has to follow a tap that
// really asked for a video, because it asserts that the count of requests has grown. The log and
// the profile run on through a whole test, so later counts include earlier steps.
class RewardScreensTest : public RewardFixture {
protected:
    // Press and release get a frame each, so the pointer is down in one frame and up in the next.
    // ASSERT_TRUE leaves only this helper: on a null node the failure is recorded and the calling
    // test runs on.
    void Tap(Node* n) {
        ASSERT_TRUE(n);
        const engine::Vec2 at = E().camera().WorldToScreen(n->position().xy());
        E().input().Press(0, at);
        Frames(1);
        E().input().Release(0, at);
        Frames(1);
    }
    static Node* Child(engine::Component* c, const char* path) { return c->node()->Find(path); }
    // Each comparison adds 1 or 0. The log is never cleared in these tests, so showing the same
    // banner twice in one test would give 2.
    int BannerCalls(const char* op, const char* where) {
        int n = 0;
        for (const auto& c : host->calls()) n += c.op == op && HostArgText(c.args, 0) == where;
        return n;
    }
};

TEST_F(RewardScreensTest, TheItemOffersVideoAppliesTheItemWithoutTouchingTheStock) {
    LoadPlayScene();
    // From a stock of 0, an item added or taken by the video's use would show in the count checked
    // at the end.
    pm().SetItem(ItemType::REMEMBER, 0);
    std::vector<bool> reports;
    auto* offer =
        VorbelItemComponent::CreateAndPop(ItemType::REMEMBER, [&](bool used) { reports.push_back(used); });
    ASSERT_TRUE(offer);
    ASSERT_TRUE(offer->ndWatchAds->activeSelf());

    Tap(offer->ndWatchAds);
    // The request names the StoreMan node first, not the dialog that was tapped.
    EXPECT_EQ(HostArgText(host->Last("showRewardVideoAd")->args, 0), StoreMan::Instance().node()->name());
    // Passing false sends isSkipped true. The helper then runs 0.6 s, 36 frames, to outlast the
    // 0.5 s before the answer; a check made sooner would find reports empty whatever the answer
    // was.
    HostPlaysVideo(false);
    EXPECT_TRUE(reports.empty()) << "a skipped video leaves the offer open";
    ASSERT_EQ(TopDialog<VorbelItemComponent>(), offer);

    Tap(offer->ndWatchAds);
    HostPlaysVideo(true);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(pm().GetItemCount(ItemType::REMEMBER), 0) << "the video paid for this use";
    // Two videos were shown, but only the one watched to the end is counted.
    EXPECT_EQ(pm().player->rewardedAdCount, 1);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

TEST_F(RewardScreensTest, ThePlaySceneCounterShowsTheStoredBalanceAndCountsToEachChange) {
    // Added before the scene loads, so the label has to take its first value from the profile and
    // not from a change.
    pm().AddDiamonds(300);
    LoadPlayScene();
    auto* counter = VorbelGameScene::Instance->node()->Find("RightTopUI/Diamonds/Count");
    ASSERT_TRUE(counter);
    auto* label = counter->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "300");
    pm().AddDiamonds(20);
    // 24 frames into the count the label must be strictly between the old and the new balance,
    // which rules out both a jump and a late start.
    Seconds(0.4f);
    const int midway = std::stoi(label->text());
    EXPECT_GT(midway, 300);
    EXPECT_LT(midway, 320);
    // 0.9 s after the change the count must have ended exactly on the balance.
    Seconds(0.5f);
    EXPECT_EQ(label->text(), "320");
    pm().AddDiamonds(-200);
    Seconds(0.9f);
    EXPECT_EQ(label->text(), "120");
}

TEST_F(RewardScreensTest, TheReviveCountdownRunsFourSecondsOrStopsForTheVideo) {
    LoadPlayScene();
    // answers is what the callback must have heard once waitSeconds have passed; an empty list
    // means the dialog is still open.
    struct Case {
        const char* what;
        bool videoReady;
        bool tapContinue;
        bool watched;
        float waitSeconds;
        std::vector<bool> answers;
    };
    // The waits start after the first 1.5 s, when 2.5 s are left, so 4.1 s outlasts the countdown.
    // The 6 s of the skipped case would outlast it too, which proves that it stopped.
    const Case cases[] = {
        {"time runs out", true, false, false, 4.1f, {false}},
        {"no video ready: Continue does nothing", false, true, false, 4.1f, {false}},
        {"the video watched", true, true, true, 0, {true}},
        {"the video skipped: the countdown stays stopped", true, true, false, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host is shared by the cases and keeps its last answer, so it is set again before
        // each dialog opens.
        host->SetIntAnswer("isRewardVideoReady", c.videoReady ? 1 : 0);
        std::vector<bool> answers;
        auto* revive = ReviveComponent::CreateAndPop([&](bool revived) { answers.push_back(revived); });
        ASSERT_TRUE(revive);
        // 90 frames leave 2.5 s, the middle of a second, so a frame more or less cannot change the
        // digit shown.
        Seconds(1.5f);
        EXPECT_EQ(revive->countDownText->text(), "2") << "2.5 s left, shown whole";
        if (c.tapContinue) Tap(Child(revive, "Panel/Continue"));
        // Without a ready video no request goes out, and HostPlaysVideo would fail on its own
        // assertion.
        if (c.tapContinue && c.videoReady) HostPlaysVideo(c.watched);
        Seconds(c.waitSeconds);
        EXPECT_EQ(answers, c.answers);
        if (!answers.empty()) {
            EXPECT_FALSE(TopDialog<ReviveComponent>());
        } else {
            // Reached by the skipped video alone: the player can still close the dialog, and that
            // gives the answer false.
            EXPECT_EQ(TopDialog<ReviveComponent>(), revive);
            Tap(Child(revive, "Panel/Close"));
            EXPECT_EQ(answers, std::vector<bool>{false});
        }
    }
}

TEST_F(RewardScreensTest, LackOfDiamondsPaysSeventyWhenTheRewardDialogCloses) {
    LoadPlayScene();
    int ended = 0;
    auto* lack = LackDiamondsComponent::CreateAndPop([&] { ++ended; });
    ASSERT_TRUE(lack);
    EXPECT_EQ(lack->diamondText->text(), "+70");
    EXPECT_EQ(BannerCalls("showBannerAd", "bottom"), 1);
    Tap(Child(lack, "Panel/Video"));
    HostPlaysVideo(true);
    auto* reward = TopDialog<GetItemComponent>();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->itemCount->text(), "+70");
    // Watching the video only brings up the reward dialog; the 70 diamonds are paid by the tap on
    // Ok below.
    EXPECT_EQ(pm().GetDiamonds(), 0);
    Tap(Child(reward, "Panel/Ok"));
    EXPECT_EQ(pm().GetDiamonds(), 70);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
    // One removal for the one banner shown, although two dialogs were open in between.
    EXPECT_EQ(BannerCalls("removeBannerAd", "bottom"), 1);
}

TEST_F(RewardScreensTest, TheVideoRewardDialogClosesOnlyForAWatchedVideo) {
    LoadPlayScene();
    std::vector<bool> ends;
    auto* box = GetItemComponent::CreateAndPopWatchAds(
        SpriteRef{"UI", "gift"}, "3 keys", "Get keys", 1, "get_new_key",
        [&](bool watched) { ends.push_back(watched); }, "get_items");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->buttonText->text(), "Get keys");
    Tap(Child(box, "Panel/Video"));
    HostPlaysVideo(false);
    // A skipped video neither closes the box nor reports: ends holds a single true after the
    // second video.
    EXPECT_EQ(TopDialog<GetItemComponent>(), box);
    Tap(Child(box, "Panel/Video"));
    HostPlaysVideo(true);
    EXPECT_EQ(ends, std::vector<bool>{true});

    // Closed unwatched, the caller hears false.
    box = GetItemComponent::CreateAndPopWatchAds(
        SpriteRef{"UI", "gift"}, "3 keys", "Get keys", 1, "get_new_key",
        [&](bool watched) { ends.push_back(watched); }, "get_items");
    ASSERT_TRUE(box);
    Frames(15);  // the opening animation
    Tap(Child(box, "Panel/Close"));
    EXPECT_FALSE(TopDialog<GetItemComponent>());
    // Both boxes write to the same list, so the true of the first stands before the false of the
    // second.
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

TEST_F(RewardScreensTest, ThePlainFailDialogRestartsOrGoesToLevelSelect) {
    LoadPlayScene();
    int revived = 0;
    auto* fail = FailComponent::CreateAndPop([&] { ++revived; });
    ASSERT_TRUE(fail);
    EXPECT_EQ(BannerCalls("showBannerAd", "bottom"), 1);
    Tap(Child(fail, "Panel/Restart"));
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(BannerCalls("removeBannerAd", "bottom"), 1);

    fail = FailComponent::CreateAndPop([&] { ++revived; });
    Tap(Child(fail, "Panel/Home"));
    Frames(2);
    // Home leaves without calling the callback, so the count stays at the one restart.
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_LevelScene");
}

// The back key closes the top dialog through its OnBack: each of these still gives its
// caller the answer, so nothing waits for a dialog that is gone.
TEST_F(RewardScreensTest, TheBackKeyClosesEachDialogWithItsAnswer) {
    LoadPlayScene();
    std::vector<std::string> heard;
    struct Case {
        const char* what;
        // The lambdas return dialog pointers, which turn into bool here: a dialog that was not
        // made reads as false.
        std::function<bool()> open;
        const char* answer;
    };
    const Case cases[] = {
        {"revive",
         [&] {
             return ReviveComponent::CreateAndPop(
                 [&](bool r) { heard.push_back(r ? "revived" : "not revived"); });
         },
         "not revived"},
        {"lack of diamonds",
         [&] { return LackDiamondsComponent::CreateAndPop([&] { heard.push_back("lack ended"); }); },
         "lack ended"},
        {"reward",
         [&] {
             return GetItemComponent::CreateAndPop(SpriteRef{"UI", "carrot"}, "+5",
                                                   [&](bool) { heard.push_back("reward closed"); });
         },
         "reward closed"},
        {"plain fail", [&] { return FailComponent::CreateAndPop([&] { heard.push_back("restarted"); }); },
         "restarted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        ASSERT_TRUE(c.open());
        Frames(1);
        auto& stack = DialogManager::Instance().dialogStack;
        ASSERT_FALSE(stack.empty());
        // Calls OnBack through the base type Dialog, so one line serves all four dialog classes.
        stack.back()->GetComponent<Dialog>()->OnBack();
        Frames(1);
        // The whole list is compared, so an answer given twice fails as surely as a missing one.
        EXPECT_EQ(heard, std::vector<std::string>{c.answer});
        EXPECT_FALSE(DialogManager::Instance().HasDialog());
    }
}

}  // namespace
}  // namespace vorbel
