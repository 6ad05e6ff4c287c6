/*
 * Drives the shared PlayerMan instance through its public calls and checks the results in the
 * getters, the text kept under PLAYER_KEY, the credential store, the log and the dispatched
 * events. A test that needs an older profile writes it to Store() first, because Init() is the
 * step that loads it. Where a second run of the game is needed, the test calls E().Reset() and
 * then Init() again, so that whatever is still there must have come from the stores. The tests
 * about time move the clock by setting now_.
 */
#include "game/data/PlayerMan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/tests/FakeHost.h"
#include "game/data/Constant.h"
#include "game/data/PlayerInfoJson.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/shell/AudioPlayer.h"

using namespace vorbel;

namespace {

// The two reading helpers go to the store directly and not through PlayerMan, so they show what a
// save wrote and not what is held in memory.
class PlayerManTest : public DataTest {
protected:
    // InitData() runs on the one shared instance, so a text that is meant to be loaded must be in
    // Store() before this call.
    PlayerMan& Init() {
        PlayerMan& pm = PlayerMan::Instance();
        pm.InitData();
        return pm;
    }
    // A missing key reads as an empty string here. A test that must tell "nothing stored" from a
    // stored text asks HasStored() instead.
    std::string Stored() { return Store().GetString(PlayerMan::PLAYER_KEY, ""); }
    bool HasStored() { return Store().HasKey(PlayerMan::PLAYER_KEY); }
};

}  // namespace

TEST_F(PlayerManTest, FirstRunCreatesTheDefaultProfileAndStoresNothingUntilTheFirstChange) {
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.GetLevel(), 1);
    EXPECT_EQ(pm.GetDiamonds(), 0);
    for (ItemType item : kConsumableItems) EXPECT_EQ(pm.GetItemCount(item), 1);
    EXPECT_TRUE(pm.HasSkin(1, ItemType::SKIN));
    EXPECT_TRUE(pm.HasSkin(2, ItemType::EGG_SKIN));
    EXPECT_TRUE(pm.HasSkin(1, ItemType::WALL_SKIN));
    EXPECT_FALSE(HasStored());

    // One small flag is enough to write the whole profile: the stored text must equal what
    // WritePlayerInfo() makes of the live object.
    pm.SetRated();
    ASSERT_TRUE(HasStored());
    EXPECT_EQ(Stored(), WritePlayerInfo(*pm.player));
}

// The text states a level, the diamonds and one item. What it states is kept, even a count of
// zero, and what it leaves out is filled in while loading.
TEST_F(PlayerManTest, StoredProfileIsLoadedAndRepaired) {
    Store().SetString(PlayerMan::PLAYER_KEY, "{\"level\":9,\"diamonds\":33,\"itemMap\":{\"HINT\":0}}");
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.GetLevel(), 9);
    EXPECT_EQ(pm.GetDiamonds(), 33);
    EXPECT_EQ(pm.GetItemCount(ItemType::HINT), 0);
    // Missing items do not all get the same count: REMEMBER reads 0, while MAGNET and SHIELD read
    // 1.
    EXPECT_EQ(pm.GetItemCount(ItemType::REMEMBER), 0);
    EXPECT_EQ(pm.GetItemCount(ItemType::MAGNET), 1);
    EXPECT_EQ(pm.GetItemCount(ItemType::SHIELD), 1);
}

TEST_F(PlayerManTest, UnreadableProfileIsLoggedReplacedInMemoryAndKeptUntilTheFirstChange) {
    // The text breaks off inside its second key, so it cannot be parsed, although the level in
    // front of the break looks usable. The test expects level 1 and not 12: nothing is taken over
    // from a damaged text.
    const std::string damaged = "{\"level\":12,\"diam";
    Store().SetString(PlayerMan::PLAYER_KEY, damaged);
    // The capture has to exist before Init(), since the message is logged during the load.
    engine::LogCapture log;
    PlayerMan& pm = Init();
    EXPECT_TRUE(log.Contains("the stored profile is not readable"));
    EXPECT_EQ(pm.GetLevel(), 1);
    EXPECT_EQ(Stored(), damaged);
    pm.GetPlayerName();  // reads do not write
    EXPECT_EQ(Stored(), damaged);

    pm.AddItem(ItemType::HINT, 1);
    // The replacement profile starts with one hint, and adding one gives 2. That the stored text
    // can be read again shows that this first change has overwritten the damaged one.
    EXPECT_EQ(ReadPlayerInfo(Stored())->itemMap.at(ItemType::HINT), 2);
}

TEST_F(PlayerManTest, TokenInOldTextMovesToTheCredentialStoreAndLeavesTheText) {
    Store().SetString(PlayerMan::PLAYER_KEY, "{\"level\":3,\"playerId\":8,\"token\":\"tok-123\"}");
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.player->token, "tok-123");
    EXPECT_EQ(engine::CredentialStore::Default().Get(PlayerMan::TOKEN_KEY), "tok-123");
    // The load itself rewrites the text: no change was made by the test, yet the token is already
    // gone from it.
    EXPECT_EQ(Stored().find("tok-123"), std::string::npos);
    // Taking the token out must not cost the other fields, so the level is read back from the
    // rewritten text.
    EXPECT_EQ(ReadPlayerInfo(Stored())->level, 3);
}

// Runs the game three times: twice with a credential store that cannot be written and once with a
// working one. The token must be found in at least one of the two places after every step, or the
// player would be signed out.
TEST_F(PlayerManTest, TokenStaysInTheTextUntilTheCredentialStoreHoldsIt) {
    // A folder where the credential file belongs: the credential store cannot be written.
    const std::filesystem::path credentials = engine::CredentialStore::Default().path();
    std::filesystem::create_directories(credentials);
    Store().SetString(PlayerMan::PLAYER_KEY, "{\"level\":3,\"token\":\"tok-123\"}");
    {
        engine::LogCapture log;
        PlayerMan& pm = Init();
        EXPECT_EQ(pm.player->token, "tok-123");
        pm.SetRated();  // any save
        EXPECT_NE(Stored().find("tok-123"), std::string::npos) << "kept where it was";
        EXPECT_TRUE(ReadPlayerInfo(Stored())->rated);
        // The failing write to the credential store may be logged, but the token's value must not
        // appear in that log.
        EXPECT_FALSE(log.Contains("tok-123")) << log.Text();
    }
    E().Reset();  // a new run, the store still broken; a new sign-in keeps its token there too
    {
        PlayerMan& pm = Init();
        EXPECT_EQ(pm.player->token, "tok-123");
        pm.UpdatePlayerName("Anna", std::nullopt, std::nullopt, "tok-new");
        // The new token replaces the old one in the text, so a later load cannot pick up the
        // outdated one.
        EXPECT_EQ(Stored().find("tok-123"), std::string::npos);
        EXPECT_NE(Stored().find("tok-new"), std::string::npos);
    }
    E().Reset();  // the store works again: the next save moves the token out of the text
    // The path is a folder at this point and has to go before Init(), because the credential file
    // needs that name.
    std::filesystem::remove_all(credentials);
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.player->token, "tok-new");
    EXPECT_EQ(engine::CredentialStore::Default().Get(PlayerMan::TOKEN_KEY), "tok-new");
    // The token has already left the text when Init() returns. The SetRated() below then checks
    // that an ordinary save does not write it back.
    EXPECT_EQ(Stored().find("tok-new"), std::string::npos);
    pm.SetRated();
    EXPECT_EQ(Stored().find("tok-new"), std::string::npos);
    EXPECT_EQ(ReadPlayerInfo(Stored())->level, 3);
}

// A new sign-in while the credential store cannot be written: its token is kept in the
// profile text (never only in memory) and moves to the store once that works again.
TEST_F(PlayerManTest, ANewSignInsTokenSurvivesABrokenCredentialStore) {
    // Unlike the test above, no profile is stored beforehand: the token first appears through
    // UpdatePlayerName() while the credential store is already broken.
    const std::filesystem::path credentials = engine::CredentialStore::Default().path();
    std::filesystem::create_directories(credentials);
    {
        PlayerMan& pm = Init();
        pm.UpdatePlayerName("Anna", std::nullopt, std::nullopt, "tok-new");
        EXPECT_NE(Stored().find("tok-new"), std::string::npos);
        pm.SetRated();  // a later save keeps it there too
        EXPECT_NE(Stored().find("tok-new"), std::string::npos);
    }
    E().Reset();
    std::filesystem::remove_all(credentials);
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.player->token, "tok-new");
    EXPECT_EQ(engine::CredentialStore::Default().Get(PlayerMan::TOKEN_KEY), "tok-new");
    EXPECT_EQ(Stored().find("tok-new"), std::string::npos);
}

TEST_F(PlayerManTest, TokenComesBackFromTheCredentialStoreOnTheNextRun) {
    {
        PlayerMan& pm = Init();
        engine::LogCapture log;
        // The call's log line is looked for at Debug level, the most talkative case, to show that
        // name and account id are logged but the token is not.
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
        pm.UpdatePlayerName("Anna", "anna@example.org", "fb-1", "tok-xyz");
        EXPECT_TRUE(log.Contains("UpdatePlayerName: playerName:Anna"));
        EXPECT_TRUE(log.Contains("fb-1"));
        EXPECT_FALSE(log.Contains("tok-xyz"));
        // The level is set through a static call and not through the capture, so it is set back by
        // hand before the block ends.
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        EXPECT_EQ(Stored().find("tok-xyz"), std::string::npos);
    }
    E().Reset();  // a new run
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.player->token, "tok-xyz");
    EXPECT_EQ(pm.GetPlayerName(), "Anna");

    // Four empty values act as a sign-out: the stored credential is cleared too, and the name
    // falls back to the id, which was never set here and so gives User_0.
    pm.UpdatePlayerName(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(engine::CredentialStore::Default().Get(PlayerMan::TOKEN_KEY), "");
    EXPECT_EQ(pm.GetPlayerName(), "User_0");
}

TEST_F(PlayerManTest, PlayerNameFallsBackToTheId) {
    PlayerMan& pm = Init();
    pm.UpdatePlayerId(42);
    EXPECT_EQ(pm.GetPlayerName(), "User_42");
    EXPECT_FALSE(pm.HasPlayerName());
    // An empty name counts as no name, so the fallback to the id stays in force.
    pm.UpdatePlayerNameOnly("");
    EXPECT_EQ(pm.GetPlayerName(), "User_42");
}

TEST_F(PlayerManTest, DiamondsAreAddedAndSpentWithSavedStateAndPayload) {
    PlayerMan& pm = Init();
    FakeHost host;
    ScopedService<HostPort> hostInUse(host);
    int storedAtDispatch = -1;
    // This listener reads the store while the event is being dispatched. It proves the order
    // inside AddDiamonds(): the new balance is saved first and announced afterwards, so a listener
    // never sees a stored value older than the event.
    TTListenerSelector peek(this, &storedAtDispatch,
                            [&](TTEvent&) { storedAtDispatch = ReadPlayerInfo(Stored())->diamonds; });
    TTEventDispatcher::Instance().AddEventListener(Constant::UpdateDiamonds, peek);
    EventRecorder rec({Constant::UpdateDiamonds});

    struct Step {
        int delta;
        bool hasAudio;
        int balance;
        bool sound;
    };
    // The balance runs on from step to step: 0 + 50 = 50, 50 + 30 = 80, 80 - 20 = 60, 60 - 100 =
    // -40. Sound and vibration need both the audio flag and a gain, so the third step stays silent
    // although its flag is set.
    const Step steps[] = {
        {50, false, 50, false}, {30, true, 80, true}, {-20, true, 60, false}, {-100, false, -40, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.delta);
        // Sounds, host calls and recorded events are emptied for each step, or the second step's
        // sound would still count in the third.
        AudioPlayer::Instance().ClearAll();
        host.calls.clear();
        rec.seen.clear();
        pm.AddDiamonds(s.delta, "test", "", 0, s.hasAudio);
        EXPECT_EQ(pm.GetDiamonds(), s.balance);
        EXPECT_EQ(storedAtDispatch, s.balance);
        ASSERT_EQ(rec.seen.size(), 1u);
        EXPECT_EQ(rec.seen[0].diamonds, s.balance);
        EXPECT_EQ(rec.seen[0].delta, s.delta);
        EXPECT_EQ(AudioPlayer::Instance().IsPlayingEffect("add_diamonds"), s.sound);
        EXPECT_EQ(host.calls,
                  s.sound ? std::vector<std::string>{"vibrateShort"} : std::vector<std::string>{});
    }
    TTEventDispatcher::Instance().RemoveEventListener(Constant::UpdateDiamonds, peek);
}

TEST_F(PlayerManTest, ItemsAreUsedOnlyFromStockAndEachChangeIsAnnounced) {
    PlayerMan& pm = Init();
    EventRecorder rec({Constant::UpdateItem});
    EXPECT_TRUE(pm.UseItem(ItemType::HINT));
    EXPECT_EQ(pm.GetItemCount(ItemType::HINT), 0);
    const std::string afterUse = Stored();
    // With no hint left the call must fail without side effects: the text stays the same and the
    // event count stays at one.
    EXPECT_FALSE(pm.UseItem(ItemType::HINT));
    EXPECT_EQ(Stored(), afterUse);
    EXPECT_EQ(rec.seen.size(), 1u);

    pm.AddItem(ItemType::MAGNET, 3);
    pm.SetItem(ItemType::SHIELD, 7);
    EXPECT_EQ(pm.GetItemCount(ItemType::MAGNET), 4);
    EXPECT_EQ(pm.GetItemCount(ItemType::SHIELD), 7);
    // One event each for UseItem(), AddItem() and SetItem(). The last of them carries no data.
    ASSERT_EQ(rec.seen.size(), 3u);
    EXPECT_FALSE(rec.seen[2].hasData);
}

TEST_F(PlayerManTest, ItemUseIsKeptPerLevelKey) {
    PlayerMan& pm = Init();
    pm.SetItemUse(ItemType::HINT, true, 7, true);
    // A challenge is kept under its number plus 1000, so challenge 7 has the key 1007, while a
    // normal level uses its number as it is.
    EXPECT_TRUE(pm.player->itemUseDict.at(ItemType::HINT).at(1007));
    EXPECT_TRUE(pm.IsItemUse(ItemType::HINT, true, 7));
    EXPECT_FALSE(pm.IsItemUse(ItemType::HINT, false, 7));
    EXPECT_FALSE(pm.IsItemUse(ItemType::MAGNET, true, 7));
    pm.SetItemUse(ItemType::HINT, false, 1007, false);  // the same key: challenge 7 and level 1007 collide
    EXPECT_FALSE(pm.IsItemUse(ItemType::HINT, true, 7));
    // Setting the use to false keeps the entry and stores false in it; the key is not removed.
    EXPECT_TRUE(ReadPlayerInfo(Stored())->itemUseDict.at(ItemType::HINT).contains(1007));

    engine::LogCapture log;
    // DIAMOND does not take part in this record: the call is accepted, but the use still reads as
    // false.
    pm.SetItemUse(ItemType::DIAMOND, false, 1, true);
    EXPECT_FALSE(pm.IsItemUse(ItemType::DIAMOND, false, 1));
}

TEST_F(PlayerManTest, LevelOnlyRisesUnlessForced) {
    PlayerMan& pm = Init();
    pm.SetLevel(7);
    const std::string at7 = Stored();
    // A lower level is ignored and does not save either. Only ForceSetLevel() can take the level
    // back.
    pm.SetLevel(5);
    EXPECT_EQ(pm.GetLevel(), 7);
    EXPECT_EQ(Stored(), at7);
    pm.ForceSetLevel(5);
    EXPECT_EQ(ReadPlayerInfo(Stored())->level, 5);
    pm.UpdateLevelCount(5);
    pm.UpdateLevelCount(5);
    EXPECT_EQ(pm.GetLevelCount(5), 2);
    EXPECT_EQ(pm.GetLevelCount(6), 0);
}

TEST_F(PlayerManTest, SkinChangesAnnounceOnlyRealChangesWhenAsked) {
    PlayerMan& pm = Init();
    EventRecorder rec({Constant::UpdateSkin, Constant::UpdateDarkMode});
    // Skin 1 is already the current one, so there is neither an event nor a save, even though an
    // announcement was asked for.
    pm.SetCurrentSkinId(1, ItemType::SKIN, true);
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_FALSE(HasStored());
    // This is a real change, but the last argument is false, so it is made without an event. Of
    // the two events counted below, one belongs to skin 4 and one to the dark mode.
    pm.SetCurrentSkinId(3, ItemType::SKIN, false);
    EXPECT_TRUE(rec.seen.empty());
    pm.SetCurrentSkinId(4, ItemType::SKIN, true);
    pm.SetDarkMode(true);
    ASSERT_EQ(rec.seen.size(), 2u);
    EXPECT_EQ(rec.seen[0].name, "UpdateSkin");
    EXPECT_EQ(rec.seen[1].name, "UpdateDarkMode");
    EXPECT_EQ(pm.GetCurrentSkinId(ItemType::SKIN), 4);
    EXPECT_TRUE(ReadPlayerInfo(Stored())->darkMode);
}

TEST_F(PlayerManTest, ExperienceSkinsLastTwelveHours) {
    PlayerMan& pm = Init();
    pm.SetClaimedSkin(5, ItemType::SKIN);
    pm.SetSkinTime(ItemType::SKIN, 5);
    // Twelve hours are 12 * 3600 * 1000 = 43,200,000 ms. The stored time is the end of the trial
    // and not its start.
    EXPECT_EQ(pm.GetSkinTime(ItemType::SKIN, 5), kStartMs + 43'200'000);
    now_ = kStartMs + 43'200'000 - 1;
    EXPECT_TRUE(pm.IsExperienceSkin(ItemType::SKIN, 5));
    // The end itself no longer belongs to the trial: one millisecond earlier the skin still
    // counts, at the exact end it does not.
    now_ = kStartMs + 43'200'000;
    EXPECT_FALSE(pm.IsExperienceSkin(ItemType::SKIN, 5));
    EXPECT_FALSE(pm.IsExperienceSkin(ItemType::EGG_SKIN, 5));
    pm.ClearExperienceSkin(ItemType::SKIN, 5);
    EXPECT_FALSE(pm.HasSkin(5, ItemType::SKIN));
    EXPECT_FALSE(pm.player->allSkinMap.at(ItemType::SKIN).at(5));  // the entry stays, as false
    EXPECT_EQ(pm.GetSkinTime(ItemType::SKIN, 5), 0);
}

TEST_F(PlayerManTest, RegisterDayCountsWholeDaysFromCreation) {
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.GetRegisterDay(), 1);
    // A day has 86,400,000 ms. One millisecond short of it, no whole day has passed and the result
    // is still 1; the full day makes it 2.
    now_ = kStartMs + 86'400'000 - 1;
    EXPECT_EQ(pm.GetRegisterDay(), 1);
    now_ = kStartMs + 86'400'000;
    EXPECT_EQ(pm.GetRegisterDay(), 2);
}

TEST_F(PlayerManTest, DailyBonusClaimRecordsTheTime) {
    PlayerMan& pm = Init();
    // The clock is moved on from the creation time, so that the stored claim time cannot be
    // mistaken for it.
    now_ = kStartMs + 5000;
    pm.SetLastClaimDailyBonusId(3);
    auto stored = ReadPlayerInfo(Stored());
    EXPECT_EQ(stored->lastClaimDailyBonusId, 3);
    EXPECT_EQ(stored->lastClaimDailyBonusTime, kStartMs + 5000);
}

TEST_F(PlayerManTest, GroupsAndChallengeMarks) {
    PlayerMan& pm = Init();
    EXPECT_EQ(pm.GetGroup(ABTestType::DailyBonus), "a");
    // GetGroup() answers "a" while no group has been set, and GetRealGroup() shows that none has.
    EXPECT_EQ(pm.GetRealGroup(ABTestType::DailyBonus), "");
    // Neither an empty group nor a missing one is taken over, and neither causes a save.
    pm.SetGroup(ABTestType::DailyBonus, "");
    pm.SetGroup(ABTestType::DailyBonus, std::nullopt);
    EXPECT_FALSE(HasStored());
    pm.SetGroup(ABTestType::DailyBonus, "b");
    EXPECT_EQ(pm.GetGroup(ABTestType::DailyBonus), "b");

    pm.SetPlayedChallenge(9);
    const std::string once = Stored();
    // Marking the same challenge again adds no second entry to the list and leaves the stored text
    // as it was.
    pm.SetPlayedChallenge(9);
    EXPECT_EQ(Stored(), once);
    EXPECT_EQ(pm.player->playedChallengeList, std::vector<int32_t>{9});
    EXPECT_TRUE(pm.IsPlayedChallenge(9));
    pm.SetLiked(4);
    EXPECT_TRUE(pm.IsLiked(4));
    EXPECT_FALSE(pm.IsLiked(5));
}

TEST_F(PlayerManTest, KeyCollectionIsNotSavedUntilTheNextChange) {
    PlayerMan& pm = Init();
    pm.AddKeyCollectedLevel(5);
    EXPECT_TRUE(pm.IsKeyColledted(5));
    EXPECT_FALSE(HasStored());
    // This call saves the whole profile, and the key mark that so far was only in memory reaches
    // the store with it.
    pm.ReduceCurrentKeyCount();
    EXPECT_EQ(pm.player->currentKeyCount, -1);
    EXPECT_TRUE(ReadPlayerInfo(Stored())->keyCollectedMap.at(5));
}

TEST_F(PlayerManTest, AnOwedRewardIsStoredWithItsCauseAndPaidOnce) {
    // The earlier run left 20 diamonds and one hint unpaid, next to a balance of 5 diamonds.
    Store().SetString(PlayerMan::PLAYER_KEY,
                      "{\"level\":3,\"diamonds\":5,\"owedMap\":{\"DIAMOND\":20,\"HINT\":1}}");
    PlayerMan& pm = Init();
    // A win of this run: the level and its reward in one save.
    pm.WinLevel(3, 20);
    std::optional<PlayerInfo> stored = ReadPlayerInfo(Stored());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 4);
    EXPECT_EQ(stored->levelCountMap[3], 1);
    // The 20 from the earlier run and the 20 of this win add up to 40 in one entry, yet the two
    // parts are paid separately below.
    EXPECT_EQ(stored->owedMap[ItemType::DIAMOND], 40);
    // What the earlier run owed is paid once, and only that.
    EXPECT_TRUE(pm.PayOwedFromEarlierRun());
    EXPECT_FALSE(pm.PayOwedFromEarlierRun());
    // 5 + 20 = 25: this run's 20 are still owed, because their own payment comes later.
    EXPECT_EQ(pm.GetDiamonds(), 25);
    EXPECT_EQ(pm.GetItemCount(ItemType::HINT), 1);
    EXPECT_EQ(pm.GetOwed(ItemType::DIAMOND), 20);
    // This run's reward lands: paid, and nothing is owed any more, even paid twice over.
    pm.PayReward(ItemType::DIAMOND, 20);
    EXPECT_EQ(pm.GetDiamonds(), 45);
    EXPECT_EQ(pm.GetOwed(ItemType::DIAMOND), 0);
    // Once nothing is owed, the map is left out of the text altogether.
    EXPECT_EQ(Stored().find("owedMap"), std::string::npos);
    // Skins are not owed: they are granted at once.
    pm.OweReward(ItemType::SKIN, 1);
    EXPECT_EQ(pm.GetOwed(ItemType::SKIN), 0);
}
