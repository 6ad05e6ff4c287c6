/*
 * Follows StoreMan from a reward video request to its answer, and checks how items, boxes and
 * skins are granted. StoreMan registers as the ads listener, so a test asks for a video, fires the
 * listener callbacks with PlayVideo and runs the engine past a half-second delay before it looks
 * for the answer. Rewards shown in a dialog are paid when the test calls the stored close hook,
 * which is why balances are compared before and after it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ProgressionTestSupport.h"
#include "game/progression/StoreMan.h"

using namespace vorbel;

namespace {

// The reward manager as the ads service's listener, with the fake ads of the test.
class StoreManTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // Init has to follow the base set-up, because the ads port it registers with is installed
        // there.
        store().Init();
        // A fatal check, since PlayVideo calls through this pointer.
        ASSERT_EQ(services.adListener, &store());
    }
    StoreMan& store() { return StoreMan::Instance(); }
    // The host's callbacks around one video, as the ads manager passes them on.
    void PlayVideo(bool toTheEnd) {
        services.adListener->OnShowVideoAdBegin();
        // The outcome arrives between begin and end, so StoreMan has to remember it until the
        // video has closed.
        services.adListener->OnRewardedVideoFinished(toTheEnd);
        services.adListener->OnShowVideoAdEnd();
    }
    void RunSeconds(float s) { engine::Engine::Get().RunSeconds(s); }
    // The answers of one request; empty until it is answered.
    struct Answer {
        std::vector<bool> heard;
        std::function<void(bool)> Callback() {
            // The callback holds a pointer to this object, so an Answer must stay in place and
            // outlive its request.
            return [this](bool watched) { heard.push_back(watched); };
        }
    };
    std::vector<std::string> TextEventNames() const {
        std::vector<std::string> out;
        for (const auto& e : services.tracked) out.push_back(e.name);
        return out;
    }
};

TEST_F(StoreManTest, NoVideoReadyAnswersFalseAtOnceAndAsksNothing) {
    Answer answer;
    store().CheckAndShowRewardVideo("skip", answer.Callback());
    // No engine time has run, so the false came from within the call.
    EXPECT_EQ(answer.heard, std::vector<bool>{false});
    EXPECT_TRUE(services.videoAds.empty());
    EXPECT_FALSE(store().VideoInFlight());
    EXPECT_EQ(pm().player->rewardedAdCount, 0);
}

// The answer comes half a second after the video closed, once, with how it ended.
TEST_F(StoreManTest, TheAnswerComesOnceHalfASecondAfterTheVideo) {
    struct Case {
        bool toTheEnd;
        int counted;
        std::vector<std::string> events;
    };
    // A video watched to the end counts once and sends one event; one broken off does neither,
    // though its request is still answered.
    const Case cases[] = {{true, 1, {"WatchRVSource"}}, {false, 0, {}}};
    services.videoReady = true;
    // The profile is shared by both cases, so the expected count adds up: 1 after the first, and
    // still 1 after the second.
    int expectedCount = 0;
    for (const Case& c : cases) {
        services.tracked.clear();
        Answer answer;
        store().CheckAndShowRewardVideo("skip", answer.Callback());
        ASSERT_FALSE(services.videoAds.empty());
        PlayVideo(c.toTheEnd);
        RunSeconds(0.45f);
        EXPECT_TRUE(answer.heard.empty()) << "not before 0.5 s";
        // 0.45 + 0.1 = 0.55 seconds, just past the half second.
        RunSeconds(0.1f);
        EXPECT_EQ(answer.heard, std::vector<bool>{c.toTheEnd});
        expectedCount += c.counted;
        EXPECT_EQ(pm().player->rewardedAdCount, expectedCount);
        EXPECT_EQ(TextEventNames(), c.events);
        RunSeconds(1);
        EXPECT_EQ(answer.heard.size(), 1u) << "exactly once";
    }
    // The last case was broken off and left no events, so the single event found below belongs to
    // multi_claim.
    ASSERT_EQ(services.tracked.size(), 0u);
    store().CheckAndShowRewardVideo("multi_claim", nullptr);
    PlayVideo(true);
    RunSeconds(0.6f);
    ASSERT_EQ(services.tracked.size(), 1u);
    EXPECT_EQ(services.tracked[0].params,
              (AnalyticsPort::EventParams{{"name", "multi_claim"}, {"game", "Vorbel"}}));
}

TEST_F(StoreManTest, TheAnswerIsNotHeldByAPausedGame) {
    services.videoReady = true;
    Answer answer;
    store().CheckAndShowRewardVideo("revive", answer.Callback());
    // A scale of 0 freezes game time. The answer still comes after 0.6 seconds, so the delay has
    // to count unscaled time.
    engine::Engine::Get().time().timeScale = 0;
    PlayVideo(true);
    RunSeconds(0.6f);
    // The engine is shared between tests, so the scale is put back before anything else runs.
    engine::Engine::Get().time().timeScale = 1;
    EXPECT_EQ(answer.heard, std::vector<bool>{true});
}

TEST_F(StoreManTest, ASecondRequestWhileOneIsAnsweredGetsFalseAndTheFirstKeepsItsAnswer) {
    services.videoReady = true;
    Answer first, second;
    store().CheckAndShowRewardVideo("skip", first.Callback());
    store().CheckAndShowRewardVideo("use_magnet", second.Callback());
    // The second request is refused at once and never reaches the host, so only one placement is
    // recorded.
    EXPECT_EQ(second.heard, std::vector<bool>{false});
    EXPECT_EQ(services.videoAds.size(), 1u);
    PlayVideo(true);
    RunSeconds(0.6f);
    EXPECT_EQ(first.heard, std::vector<bool>{true});
    ASSERT_EQ(services.tracked.size(), 1u);
    EXPECT_EQ(services.tracked[0].params[0].value, "skip") << "reported under the first request's name";
}

TEST_F(StoreManTest, AVideoWithoutACallbackPaysSeventyDiamondsWhenTheRewardDialogCloses) {
    services.videoReady = true;
    pm().AddDiamonds(5);
    store().CheckAndShowRewardVideo("skin_store", nullptr);
    PlayVideo(true);
    RunSeconds(0.6f);
    ASSERT_EQ(dialogs.rewards, std::vector<std::string>{"UI/carrot +70"});
    // The dialog announces 70, but the balance stays at 5 until the close hook runs: 5 + 70 = 75.
    // The later video, with no dialog to show, makes it 75 + 70 = 145.
    EXPECT_EQ(pm().GetDiamonds(), 5);
    EventRecorder events({"UpdateDiamonds"});
    dialogs.rewardClosed();
    EXPECT_EQ(pm().GetDiamonds(), 75);
    EXPECT_EQ(pm().player->rewardedAdCount, 1);

    // Without the dialog the diamonds are paid at once rather than lost.
    dialogs.missing.insert("reward");
    store().CheckAndShowRewardVideo("skin_store", nullptr);
    PlayVideo(true);
    RunSeconds(0.6f);
    EXPECT_EQ(pm().GetDiamonds(), 145);
}

TEST_F(StoreManTest, ClaimItemRewardGrantsEachKindThenRunsTheCallback) {
    struct Case {
        ItemConfig item;
        int diamonds;
        int magnets;
        bool wall4Current;
    };
    // Each case starts with one magnet and no diamonds, so 2 more magnets make 3. The bomb changes
    // none of the checked values, yet the callback must still run.
    const Case cases[] = {
        {{ItemType::MAGNET, 2, "pack3", 0}, 0, 3, false},
        {{ItemType::DIAMOND, 30, "carrot", 0}, 30, 1, false},
        {{ItemType::WALL_SKIN, 1, "wall", 4}, 0, 1, true},
        {{ItemType::BOMB, 9, "", 0}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ItemTypeName(c.item.type)));
        pm().SetItem(ItemType::MAGNET, 1);
        pm().player->diamonds = 0;
        // Wall skin 4 stays owned after its case, so going back to skin 1 is what lets the bomb
        // case show that it was not selected again.
        pm().SetCurrentSkinId(1, ItemType::WALL_SKIN, false);
        int called = 0;
        store().ClaimItemReward(c.item, "daily_bonus", [&] { ++called; });
        EXPECT_EQ(called, 1);
        EXPECT_EQ(pm().GetDiamonds(), c.diamonds);
        EXPECT_EQ(pm().GetItemCount(ItemType::MAGNET), c.magnets);
        EXPECT_EQ(pm().HasSkin(4, ItemType::WALL_SKIN) && pm().GetCurrentSkinId(ItemType::WALL_SKIN) == 4,
                  c.wall4Current);
    }
    EXPECT_EQ(TextEventNames(), std::vector<std::string>{"ClaimSkinWall"});
    EXPECT_EQ(services.tracked[0].params, (AnalyticsPort::EventParams{{"skinId", "4"}}));
}

TEST_F(StoreManTest, ClaimBoxRewardGrantsDiamondsSkinsAndItems) {
    SkinConfig* ball = ConfigMan::Instance().GetSkinConfig(3, ItemType::SKIN);
    ASSERT_NE(ball, nullptr);
    store().ClaimBoxReward({25, ItemType::DIAMOND, nullptr});
    store().ClaimBoxReward({1, ItemType::SKIN, ball});
    store().ClaimBoxReward({2, ItemType::SHIELD, nullptr});
    // A skin box without a skin entry has to be passed over without following the null pointer.
    store().ClaimBoxReward({1, ItemType::EGG_SKIN, nullptr});  // damaged: no skin to grant
    EXPECT_EQ(pm().GetDiamonds(), 25);
    EXPECT_TRUE(pm().HasSkin(3, ItemType::SKIN));
    EXPECT_EQ(pm().GetCurrentSkinId(ItemType::SKIN), 3);
    // The box adds 2 shields to the one already held.
    EXPECT_EQ(pm().GetItemCount(ItemType::SHIELD), 3);
}

TEST_F(StoreManTest, RewardDialogsShowTheAmountAndGrantWhenClosed) {
    int ended = 0;
    store().PopupRewardItemDlg({ItemType::DIAMOND, 1500, "carrot", 0}, "key_box", [&] { ++ended; });
    store().PopupDoubleItemDlg({ItemType::HINT, 1500, "pack3", 0}, "double", nullptr);
    store().ShowDiamondsDlg(50, [&] { ++ended; });
    // Diamonds are written with a thousands separator and other items without one, so 1500 gives
    // two different texts.
    EXPECT_EQ(dialogs.rewards,
              (std::vector<std::string>{"UI/carrot +1,500", "UI/pack3 +1500", "UI/pack1 +50"}));
    EXPECT_EQ(pm().GetDiamonds(), 0) << "nothing before the dialog closes";
    dialogs.rewardClosed();  // the last one opened: the 50 diamonds
    EXPECT_EQ(pm().GetDiamonds(), 50);
    // The fake keeps only the latest close hook. The first dialog's callback therefore never runs,
    // and the count is 1 and not 2.
    EXPECT_EQ(ended, 1);
}

TEST_F(StoreManTest, ARandomSkinTakesItsPriceAndBecomesCurrent) {
    SkinConfig* ball = ConfigMan::Instance().GetSkinConfig(2, ItemType::SKIN);
    ASSERT_NE(ball, nullptr);
    pm().AddDiamonds(500);
    store().OnRandomSkinOwned(*ball, 300, ItemType::SKIN);
    // The call takes the price it is given, 500 - 300 = 200, and also claims and selects the skin.
    EXPECT_EQ(pm().GetDiamonds(), 200);
    EXPECT_TRUE(pm().HasSkin(2, ItemType::SKIN));
    EXPECT_EQ(pm().GetCurrentSkinId(ItemType::SKIN), 2);
    EXPECT_EQ(TextEventNames(), std::vector<std::string>{"RandomGetSkinBird"});
}

TEST_F(StoreManTest, RandomMultiplierForAVideo) {
    std::vector<int32_t> got;
    store().CheckAndGetRandomMulti("lucky", [&](int32_t m) { got.push_back(m); });
    // The caller hears 0 at once when no video can be shown, so 0 means that no multiplier was
    // won.
    EXPECT_EQ(got, std::vector<int32_t>{0}) << "no video: 0";

    services.videoReady = true;
    store().CheckAndGetRandomMulti("lucky", [&](int32_t m) { got.push_back(m); });
    PlayVideo(true);
    RunSeconds(0.6f);
    ASSERT_EQ(dialogs.spins.size(), 1u);
    EXPECT_EQ(got.size(), 1u) << "the multiplier comes when the slot dialog closes";
    dialogs.spinEnd();
    ASSERT_EQ(got.size(), 2u);
    // The caller must receive the very number that the slot dialog was told to show, not a second
    // draw.
    EXPECT_EQ(got[1], dialogs.spins[0]);
    EXPECT_GE(got[1], 5);
    EXPECT_LE(got[1], 20);
}

}  // namespace
