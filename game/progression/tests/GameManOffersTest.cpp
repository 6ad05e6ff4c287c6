/*
 * Checks the moments at which GameMan offers something: items after repeated failures, a free skin
 * after a win and the daily bonus. It also covers remote groups, posted hint lines and UTF-8
 * repair. A test sets the counters, level, group or clock, makes the call and reads what the fakes
 * recorded. Replies are fired by hand through the stored callbacks, so the request has to come
 * first.
 */
#include <gtest/gtest.h>

#include "game/progression/tests/ProgressionTestSupport.h"

using namespace vorbel;

namespace {

class GameManOffersTest : public ProgressionTest {
protected:
    // Fails until the count reaches n, then asks for an offer.
    bool OfferAt(int n, bool hasThorn = false, int level = 4) {
        // Sets the counter directly instead of playing n losses. Other state, such as the show
        // count of each level, carries over from call to call.
        gm().failCount = n;
        return gm().ShowItemPop(level, false, hasThorn);
    }
    // Both references point into the base fixture's fake, which is built first, so they show later
    // offers without being fetched again.
    const std::vector<ItemType>& offered = dialogs.offered;
    std::function<void(bool)>& answer = dialogs.itemResult;
};

}  // namespace

TEST_F(GameManOffersTest, ItemsAreOfferedOnTheTenthAndTwentiethFailureOnly) {
    EXPECT_FALSE(OfferAt(0));
    EXPECT_FALSE(OfferAt(9));
    EXPECT_TRUE(OfferAt(10));
    EXPECT_FALSE(OfferAt(15));
    EXPECT_TRUE(OfferAt(20));
    EXPECT_FALSE(OfferAt(30));
    EXPECT_EQ(offered, (std::vector<ItemType>{ItemType::REMEMBER, ItemType::MAGNET}));
    // Six calls made only two offers, yet the count is 3, so a call that returns false can raise
    // it too.
    EXPECT_EQ(gm().itemShowCount.at(4), 3);
    // Another level starts its own count.
    EXPECT_TRUE(OfferAt(10, true, 5));
    EXPECT_EQ(offered.back(), ItemType::REMEMBER);
    // The second offer for level 4 was a magnet. With thorns in the level the same turn gives a
    // shield.
    EXPECT_TRUE(OfferAt(20, true, 5));
    EXPECT_EQ(offered.back(), ItemType::SHIELD);
}

TEST_F(GameManOffersTest, AnItemAlreadyInUseIsSkippedButTheTurnStillAdvances) {
    pm().SetItemUse(ItemType::REMEMBER, false, 4, true);
    EXPECT_FALSE(OfferAt(10));
    // The turn moves past the item in use although no dialog opened and no show was counted. That
    // is why the offer at 20 is the magnet and not the first item again.
    EXPECT_EQ(gm().lastItemType, ItemType::REMEMBER);
    EXPECT_FALSE(gm().itemShowCount.contains(4));
    EXPECT_TRUE(OfferAt(20));
    EXPECT_EQ(offered, std::vector<ItemType>{ItemType::MAGNET});
}

TEST_F(GameManOffersTest, ChallengeOffersUseTheirOwnLevelKey) {
    challenge = true;
    pm().SetItemUse(ItemType::REMEMBER, false, 4, true);  // the built-in level 4, not challenge 4
    gm().failCount = 10;
    // Challenge 4 is counted under 1004, that is 1000 + 4, so the item in use on built-in level 4
    // does not block this offer.
    EXPECT_TRUE(gm().ShowItemPop(4, true, false));
    EXPECT_TRUE(gm().itemShowCount.contains(1004));
}

TEST_F(GameManOffersTest, TheAnswerReachesTheCallerWithTheItem) {
    gm().failCount = 10;
    std::vector<std::pair<bool, ItemType>> answers;
    ASSERT_TRUE(gm().ShowItemPop(4, false, false, [&](bool used, ItemType item) {
        answers.push_back({used, item});
    }));
    answer(true);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, ItemType>>{{true, ItemType::REMEMBER}}));
}

TEST_F(GameManOffersTest, WithoutTheItemDialogNothingIsOffered) {
    dialogs.missing.insert("item");
    engine::LogCapture log;
    EXPECT_FALSE(OfferAt(10));
    // A failed opening leaves the show count untouched, so the offer is not used up.
    EXPECT_FALSE(gm().itemShowCount.contains(4));
}

TEST_F(GameManOffersTest, FreeSkinOnlyAfterTheFirstWinOfEverySixthLevel) {
    const std::vector<int32_t>& skins = dialogs.freeSkins;
    // Level 7 is what the profile holds right after the first win of level 6. At 10 the same win
    // is a replay and gives nothing, and level 5 is no multiple of six.
    pm().ForceSetLevel(7);
    EXPECT_TRUE(gm().ShowNewSkin(6, {}));
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_TRUE(skins[0] == 2 || skins[0] == 4);  // not owned, not a Reward skin
    EXPECT_FALSE(gm().ShowNewSkin(5, {}));
    pm().ForceSetLevel(10);
    EXPECT_FALSE(gm().ShowNewSkin(6, {}));

    pm().ForceSetLevel(13);
    pm().SetClaimedSkin(2, ItemType::SKIN);
    pm().SetClaimedSkin(4, ItemType::SKIN);
    // Level 12 with the profile at 13 meets the level rule, so only the empty skin pool can refuse
    // here.
    EXPECT_FALSE(gm().ShowNewSkin(12, {}));
    EXPECT_TRUE(gm().IsSkinAllUnlocked(ConfigMan::Instance().skinConfigs, ItemType::SKIN));
}

TEST_F(GameManOffersTest, DailyBonusWaitsADayFromTheLastClaim) {
    pm().ForceSetLevel(4);
    EXPECT_EQ(gm().GetDailyBonusLeftTimeSec(), 0);  // never claimed
    pm().SetLastClaimDailyBonusId(1);
    const struct {
        int64_t ago;
        int64_t left;
    } cases[] = {{0, 86400}, {86'399'500, 1}, {86'400'000, 0}, {86'400'999, 0}, {86'401'000, 0}};
    for (const auto& c : cases) {
        now_ = pm().player->lastClaimDailyBonusTime + c.ago;
        EXPECT_EQ(gm().GetDailyBonusLeftTimeSec(), c.left) << c.ago;
    }
}

TEST_F(GameManOffersTest, DailyBonusIsOfferedByLevelGroupAndCalendar) {
    pm().ForceSetLevel(3);
    gm().CheckDailyBonus();
    EXPECT_TRUE(dialogs.opened.empty());
    pm().ForceSetLevel(4);
    gm().CheckDailyBonus();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"dailyBonus"});

    pm().SetGroup(ABTestType::DailyBonus, "b");
    EXPECT_FALSE(gm().CanClaimDailyBonus());
    pm().SetGroup(ABTestType::DailyBonus, "a");
    pm().SetLastClaimDailyBonusId(2);
    // Two days clear the one-day wait, so what decides is whether a calendar row is left. After id
    // 2 there is still id 3; after id 3 there is none.
    now_ += 2 * 86'400'000;
    EXPECT_TRUE(gm().CanClaimDailyBonus());
    pm().SetLastClaimDailyBonusId(3);  // the last calendar day
    now_ += 2 * 86'400'000;
    EXPECT_FALSE(gm().CanClaimDailyBonus());
}

TEST_F(GameManOffersTest, RemoteGroupsAreStoredOnlyWhenTheyChange) {
    auto& remote = services.remote;
    remote = {{"unlock_c2", "c"}, {"daily", ""}};
    bool& ready = services.remoteReady;
    const std::vector<int>& intervals = services.intervals;
    std::function<void()>& received = services.received;

    gm().RegisterRemoteConfig();
    // The remote values are not ready at registration, so the level stays at 10 until the received
    // hook runs. Group c then gives 30, and b gives 20 after the flush.
    EXPECT_EQ(gm().GetChallengeLevel(), 10);
    ready = true;
    received();
    EXPECT_EQ(gm().GetChallengeLevel(), 30);
    EXPECT_EQ(pm().GetRealGroup(ABTestType::DailyBonus), "");
    remote["unlock_c2"] = "b";
    gm().FlushGroup();
    EXPECT_EQ(gm().GetChallengeLevel(), 20);
    EXPECT_EQ(intervals, (std::vector<int>{50, 50, 50}));
}

TEST_F(GameManOffersTest, HintLinesArePostedAsTheWholeLevelList) {
    gm().SaveHintLine({2, {{3, -4}, {5, 6}}});
    const std::string& url = services.url;
    ASSERT_EQ(services.fields.size(), 1u);
    EXPECT_EQ(services.fields[0].first, "content");
    const std::string content = services.fields[0].second;
    auto& reply = services.reply;
    EXPECT_EQ(url, GameMan::SERVER_URL + "/save_supply_area");
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // text begins with this prefix. Level 1 is in it with no hints, which shows that the whole
    // list is sent and not just the edited level.
    EXPECT_EQ(
        content.rfind(
            "[{\"id\":1,\"hintLines\":[]},{\"id\":2,\"hintLines\":[{\"x\":3,\"y\":-4},{\"x\":5,\"y\":6}]},",
            0),
        0u);
    EXPECT_EQ(content.back(), ']');
    // The local table already holds the two points before any reply has arrived.
    EXPECT_EQ(ConfigMan::Instance().GetLevelConfig(2, "a")->hintLines.size(), 2u);
    reply(true, "");
    reply(false, "timeout");
    EXPECT_EQ(notices, (std::vector<std::string>{"save success", "save failed:timeout"}));

    gm().editorGroup = "b";
    EXPECT_EQ(gm().GetPostUrl(), "save_supply_area_b");
}

TEST(Utf8StringTest, InvalidSequencesAreReplaced) {
    EXPECT_EQ(GameMan::UTF8String("ok \xC3\xA9 \xF0\x9F\x8E\x88"), "ok \xC3\xA9 \xF0\x9F\x8E\x88");
    // ED A0 80 would encode a surrogate, which UTF-8 forbids. Each of its three bytes becomes its
    // own U+FFFD (EF BF BD), while the letters around them stay.
    EXPECT_EQ(GameMan::UTF8String("a\xED\xA0\x80z"), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
    EXPECT_EQ(GameMan::UTF8String("\xC3"), "\xEF\xBF\xBD");
}
