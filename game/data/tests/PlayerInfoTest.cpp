/*
 * Checks the stored text of the player profile: the exact text of a new one, the round trip
 * through writing and reading, and what survives when the text is damaged. Loading has two steps,
 * ReadPlayerInfo and then FixPlayer. Tests of the reader call it alone to see the values before
 * repair, while the table of damaged texts goes through Load, which runs both. A fixed clock is
 * installed around each test, so that creation times come out the same on every run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/core/GameClock.h"
#include "game/data/JsonRead.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerInfoJson.h"
#include "game/data/tests/DataTestSupport.h"

using namespace vorbel;

namespace {

constexpr int64_t kNow = 1'700'000'000'000;

class PlayerInfoTest : public ::testing::Test {
protected:
    // The clock is a member handed over by address, so it has to be uninstalled before the fixture
    // is destroyed.
    void SetUp() override { Service<ClockPort>::Install(&clock_); }
    void TearDown() override { Service<ClockPort>::Uninstall(); }

    // Must stay above clock_: members are initialised in the order they are declared, and clock_
    // is built from this one.
    const int64_t now_ = kNow;
    FixedClock clock_{now_};
};

// Read and repaired, as InitData does.
PlayerInfo Load(const std::string& text) {
    std::optional<PlayerInfo> p = ReadPlayerInfo(text);
    // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned. The
    // early return below keeps an empty optional from being dereferenced.
    EXPECT_TRUE(p.has_value()) << text;
    if (!p) return {};
    PlayerInfo::FixPlayer(*p);
    return *p;
}

}  // namespace

TEST_F(PlayerInfoTest, NewProfileHasTheExactStoredText) {
    // The whole text is compared, so member order, spelling (including "clamedBindFBReward") and
    // null for unset names are all fixed. Changing a name here means that profiles already stored
    // under the old name lose that member on reading. A new profile has no owedMap in its text;
    // the filled one below does.
    EXPECT_EQ(WritePlayerInfo(PlayerInfo::CreateDefault()),
              "{\"level\":1,\"diamonds\":0,\"interstitialAdCount\":0,\"rewardedAdCount\":0,"
              "\"createDt\":1700000000000,\"currentKeyCount\":0,\"keyCollectedMap\":{},"
              "\"itemMap\":{\"HINT\":1,\"REMEMBER\":1,\"MAGNET\":1,\"SHIELD\":1},\"randomSkinCount\":0,"
              "\"randomSkin2Count\":0,\"skinGuided\":false,\"lastWheelTime\":0,"
              "\"allSkinMap\":{\"SKIN\":{\"1\":true},\"EGG_SKIN\":{\"1\":true,\"2\":true},\"WALL_SKIN\":{"
              "\"1\":true}},"
              "\"skinTimeMap\":{},\"currentSkinMap\":{\"SKIN\":1,\"EGG_SKIN\":1,\"WALL_SKIN\":1},"
              "\"levelCountMap\":{},\"clickedSkin\":false,\"clickedEggSkin\":false,\"abTestGroup\":{},"
              "\"rated\":false,\"playerName\":null,\"playerEmail\":null,\"playerId\":0,\"fbId\":null,"
              "\"likedMap\":{},\"playedChallengeList\":[],\"clamedBindFBReward\":false,\"darkMode\":false,"
              "\"itemUseDict\":{\"HINT\":{},\"REMEMBER\":{},\"MAGNET\":{},\"SHIELD\":{}},"
              "\"clickedBalloonSkin\":false,\"lastClaimDailyBonusId\":0,\"lastClaimDailyBonusTime\":0}");
}

TEST_F(PlayerInfoTest, FilledProfileRoundTripsToTheSameTextAndRecord) {
    // The values are chosen to differ from a new profile and to strain the format: a negative
    // balance, times beyond 32 bits, a quote and a two-byte character in the name, and map entries
    // that are false or 0 and must not be dropped as if absent.
    PlayerInfo p = PlayerInfo::CreateDefault();
    p.level = 42;
    p.diamonds = -15;
    p.createDt = 1'600'000'000'123;
    p.keyCollectedMap = {{5, true}, {10, false}};
    p.itemMap[ItemType::HINT] = 0;
    p.allSkinMap[ItemType::SKIN][12] = false;
    p.skinTimeMap[ItemType::EGG_SKIN][4] = 9'000'000'000'000;
    p.currentSkinMap[ItemType::WALL_SKIN] = 3;
    p.levelCountMap = {{1, 2}, {12, 30}};
    p.abTestGroup = {{ABTestType::UnlockChallenge2, "c"}, {ABTestType::DailyBonus, "b"}};
    p.playerName = "Anna \"A\" \xC3\xA9";
    p.playerEmail = "anna@example.org";
    p.playerId = 77;
    p.fbId = "fb-9";
    p.likedMap = {{1001, true}};
    // Deliberately unsorted, since the list has to come back in the order it was written.
    p.playedChallengeList = {9, 3, 7};
    p.itemUseDict[ItemType::MAGNET][1007] = true;
    p.lastClaimDailyBonusId = 3;
    p.lastClaimDailyBonusTime = 1'650'000'000'000;
    p.owedMap = {{ItemType::DIAMOND, 60}, {ItemType::HINT, 1}};

    const std::string text = WritePlayerInfo(p);
    // The second closing brace ends the profile, so this also fixes owedMap as the last member.
    EXPECT_NE(text.find("\"owedMap\":{\"DIAMOND\":60,\"HINT\":1}}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"abTestGroup\":{\"UnlockChallenge2\":\"c\",\"DailyBonus\":\"b\"}"),
              std::string::npos);
    std::optional<PlayerInfo> back = ReadPlayerInfo(text);
    ASSERT_TRUE(back);
    // FixPlayer is not called, so the equality is the work of the reader alone, with no repair to
    // hide a lost member.
    EXPECT_EQ(*back, p);
    EXPECT_EQ(WritePlayerInfo(*back), text);
}

TEST_F(PlayerInfoTest, NameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    PlayerInfo p = PlayerInfo::CreateDefault();
    // The byte FF never occurs in UTF-8. It comes back as EF BF BD, the replacement character
    // U+FFFD, and the text around it is kept.
    p.playerName = "bad \xFF name";
    auto back = ReadPlayerInfo(WritePlayerInfo(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playerName, "bad \xEF\xBF\xBD name");
}

TEST_F(PlayerInfoTest, TokenIsNeverWrittenButIsReadFromOldText) {
    PlayerInfo p = PlayerInfo::CreateDefault();
    p.token = "secret-token";
    // The search is for the bare word, so even a "token" member holding null would fail.
    EXPECT_EQ(WritePlayerInfo(p).find("token"), std::string::npos);
    // Reading has to stay: InitData moves a token found in older text to the credential store, and
    // could not do so if the reader skipped it.
    auto back = ReadPlayerInfo("{\"token\":\"old-secret\"}");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->token, "old-secret");
}

TEST_F(PlayerInfoTest, MissingMembersKeepConstructionValuesNotNewProfileValues) {
    auto p = ReadPlayerInfo("{\"unknown\":[1,2,3],\"level\":4}");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->level, 4);
    // A missing member keeps what a freshly constructed record holds, 100 diamonds, and not the 0
    // that CreateDefault gives. The item map is empty for the same reason, until FixPlayer fills
    // it.
    EXPECT_EQ(p->diamonds, 100);
    EXPECT_EQ(p->createDt, kNow);
    EXPECT_TRUE(p->itemMap.empty());
}

TEST_F(PlayerInfoTest, TextThatIsNotAProfileObjectIsRejected) {
    // Covers empty text, broken JSON, and valid JSON whose top level is not an object. Each must
    // also give a reason, which a caller can log.
    for (const char* text : {"", "not json", "{\"level\":", "[1,2]", "42", "null", "\"text\""}) {
        std::string why;
        EXPECT_FALSE(ReadPlayerInfo(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

// One damaged text and what must hold after reading and repair. The name appears in the failure
// output.
struct RepairCase {
    const char* name;
    const char* text;
    std::function<void(const PlayerInfo&)> check;
};

TEST_F(PlayerInfoTest, DamagedMembersAreSkippedAndTheRestKept) {
    const RepairCase cases[] = {
        {"wrong type keeps default", "{\"diamonds\":\"many\",\"level\":7}",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.diamonds, 100);
             EXPECT_EQ(p.level, 7);
         }},
        {"fraction is not an integer", "{\"diamonds\":3.5}",
         [](const PlayerInfo& p) { EXPECT_EQ(p.diamonds, 100); }},
        {"beyond 32 bits", "{\"diamonds\":4294967296,\"playerId\":-2147483649}",
         [](const PlayerInfo& p) {
             // 4294967296 is 2 to the power 32 and would turn into 0 if cut to 32 bits;
             // -2147483649 is one below the lowest 32-bit value. Both are refused, so the members
             // keep their defaults of 100 and 0.
             EXPECT_EQ(p.diamonds, 100);
             EXPECT_EQ(p.playerId, 0);
         }},
        {"huge number", "{\"createDt\":1e300}", [](const PlayerInfo& p) { EXPECT_EQ(p.createDt, kNow); }},
        {"level below 1", "{\"level\":0}", [](const PlayerInfo& p) { EXPECT_EQ(p.level, 1); }},
        {"negative level", "{\"level\":-5}", [](const PlayerInfo& p) { EXPECT_EQ(p.level, 1); }},
        {"null number", "{\"rewardedAdCount\":null}",
         [](const PlayerInfo& p) { EXPECT_EQ(p.rewardedAdCount, 0); }},
        {"bool as number", "{\"rated\":1,\"darkMode\":true}",
         [](const PlayerInfo& p) {
             // A number is not taken for a bool, so 1 leaves rated at false, while the proper true
             // next to it is read.
             EXPECT_FALSE(p.rated);
             EXPECT_TRUE(p.darkMode);
         }},
        {"bad item entries", "{\"itemMap\":{\"HINT\":2,\"BOGUS\":5,\"MAGNET\":\"x\"}}",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.itemMap.at(ItemType::HINT), 2);
             // The reader drops the text value, and the repair then treats MAGNET like the missing
             // SHIELD and gives it 1. REMEMBER is missing too but is not filled in.
             EXPECT_EQ(p.itemMap.at(ItemType::MAGNET), 1);
             EXPECT_EQ(p.itemMap.at(ItemType::SHIELD), 1);
             EXPECT_FALSE(p.itemMap.contains(ItemType::REMEMBER));
         }},
        {"map that is not an object", "{\"itemMap\":[1,2],\"levelCountMap\":7}",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.itemMap.size(), 2u);  // MAGNET and SHIELD from the repair
             EXPECT_TRUE(p.levelCountMap.empty());
         }},
        {"default skins owned again", "{\"allSkinMap\":{\"SKIN\":{\"1\":false,\"abc\":true,\"7\":true}}}",
         [](const PlayerInfo& p) {
             // Skin 1 was stored as false and is owned again after the repair. The key "abc" is no
             // number and is dropped, while 7 stays. The two kinds missing from the text get their
             // default skins.
             EXPECT_EQ(p.allSkinMap.at(ItemType::SKIN), (std::map<int32_t, bool>{{1, true}, {7, true}}));
             EXPECT_EQ(p.allSkinMap.at(ItemType::EGG_SKIN), (std::map<int32_t, bool>{{1, true}, {2, true}}));
             EXPECT_EQ(p.allSkinMap.at(ItemType::WALL_SKIN), (std::map<int32_t, bool>{{1, true}}));
         }},
        {"current skins of 0", "{\"currentSkinMap\":{\"SKIN\":0,\"EGG_SKIN\":0,\"WALL_SKIN\":0}}",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.currentSkinMap.at(ItemType::SKIN), 1);
             EXPECT_EQ(p.currentSkinMap.at(ItemType::EGG_SKIN), 1);
             EXPECT_EQ(p.currentSkinMap.at(ItemType::WALL_SKIN), 0);  // left as it is
         }},
        {"current skins missing", "{\"currentSkinMap\":{\"SKIN\":5}}",
         [](const PlayerInfo& p) {
             // SKIN keeps its stored 5; the repair adds just the two missing kinds.
             EXPECT_EQ(p.currentSkinMap,
                       (std::map<ItemType, int32_t>{
                           {ItemType::SKIN, 5}, {ItemType::EGG_SKIN, 1}, {ItemType::WALL_SKIN, 1}}));
         }},
        {"no item-use table", "{}",
         [](const PlayerInfo& p) {
             // One empty table for each of the four usable items, so that at() finds each of them.
             EXPECT_EQ(p.itemUseDict.size(), 4u);
             EXPECT_TRUE(p.itemUseDict.at(ItemType::SHIELD).empty());
         }},
        {"bad list entries", "{\"playedChallengeList\":[3,\"x\",5.5,5]}",
         [](const PlayerInfo& p) {
             // Bad entries are left out one by one and the rest close up in order; 5.5 is dropped,
             // not rounded.
             EXPECT_EQ(p.playedChallengeList, (std::vector<int32_t>{3, 5}));
         }},
        {"list that is not a list", "{\"playedChallengeList\":{}}",
         [](const PlayerInfo& p) { EXPECT_TRUE(p.playedChallengeList.empty()); }},
        {"unknown A/B test", "{\"abTestGroup\":{\"DailyBonus\":\"b\",\"Nope\":\"c\",\"Num\":\"x\"}}",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.abTestGroup.size(), 2u);
             EXPECT_EQ(p.abTestGroup.at(ABTestType::DailyBonus), "b");
             EXPECT_EQ(p.abTestGroup.at(ABTestType::AdsStrategry), "x");  // Num shares the value 2
         }},
        {"name of the wrong type", "{\"playerName\":12,\"fbId\":\"f\"}",
         [](const PlayerInfo& p) {
             EXPECT_FALSE(p.playerName);
             // fbId comes after the bad name in the text, which shows that reading goes on past a
             // damaged member.
             EXPECT_EQ(p.fbId, "f");
         }},
        {"a bad inner skin time", "{\"skinTimeMap\":{\"SKIN\":{\"3\":\"soon\",\"4\":99}}}",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.skinTimeMap.at(ItemType::SKIN), (std::map<int32_t, int64_t>{{4, 99}}));
         }},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the log lines that the damaged text causes; these cases look at the profile alone,
        // and the next test looks at the log.
        engine::LogCapture log;
        PlayerInfo p = Load(c.text);
        c.check(p);
    }
}

TEST_F(PlayerInfoTest, EveryDamagedMemberIsLogged) {
    engine::LogCapture log;
    // One bad value at the top level and one unknown key inside a map, since both kinds of damage
    // must leave a trace.
    ReadPlayerInfo("{\"diamonds\":\"many\",\"itemMap\":{\"BOGUS\":1}}");
    EXPECT_TRUE(log.Contains("\"diamonds\""));
    EXPECT_TRUE(log.Contains("BOGUS"));
}

TEST_F(PlayerInfoTest, ValuesNestedTooDeepAreLeftOutAndTheRestKept) {
    // Deep enough that code calling itself once for each level could run out of stack, so the
    // reader has to cut such values off while parsing.
    constexpr int kDeep = 100000;
    std::string objects;
    for (int i = 0; i < kDeep; ++i) objects += "{\"a\":";
    // The innermost value is 1, and one closing brace is added for each opened object, so the text
    // is valid JSON and nothing but its depth is at fault.
    objects += "1" + std::string(kDeep, '}');
    const std::string arrays = std::string(kDeep, '[') + std::string(kDeep, ']');
    const struct {
        const char* where;
        std::string text;
    } cases[] = {{"arrays in an unknown member", "{\"level\":5,\"junk\":" + arrays + ",\"diamonds\":300}"},
                 {"objects in an unknown member", "{\"level\":5,\"junk\":" + objects + ",\"diamonds\":300}"},
                 {"arrays in a map", "{\"level\":5,\"allSkinMap\":{\"SKIN\":{\"1\":" + arrays +
                                         ",\"2\":true}},\"diamonds\":300}"}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        std::optional<PlayerInfo> p = ReadPlayerInfo(c.text);
        ASSERT_TRUE(p) << c.where;
        EXPECT_EQ(p->level, 5) << c.where;
        // diamonds stands after the deep value in each text, and 300 is not the default, so this
        // shows that the reader found the end of the cut part and went on.
        EXPECT_EQ(p->diamonds, 300) << c.where;
        EXPECT_TRUE(log.Contains("nested deeper than")) << c.where;
        // The cut happens on the first read: what is left writes and reads back as the same
        // profile.
        EXPECT_EQ(ReadPlayerInfo(WritePlayerInfo(*p)), p) << c.where;
    }
    // The bound itself: a value just at it is kept whole.
    const std::string atBound = std::string(kMaxProfileDepth, '[') + std::string(kMaxProfileDepth, ']');
    // Starts as true so that the check below proves the call itself set it to false.
    bool cut = true;
    // The outer object does not count towards the depth: with a bound of 2, {"x":[[]]} would be
    // kept whole and {"x":[[[]]]} would be cut.
    EXPECT_EQ(json_read::ParseBounded("{\"x\":" + atBound + "}", kMaxProfileDepth, &cut).dump(),
              "{\"x\":" + atBound + "}");
    EXPECT_FALSE(cut);
    // One more pair of brackets puts the value a single level over the bound, and the cut must be
    // reported.
    json_read::ParseBounded("{\"x\":[" + atBound + "]}", kMaxProfileDepth, &cut);
    EXPECT_TRUE(cut);
}
