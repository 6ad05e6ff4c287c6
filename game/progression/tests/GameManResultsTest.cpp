#include <gtest/gtest.h>

#include "game/data/PlayerInfoJson.h"
#include "game/progression/tests/ProgressionTestSupport.h"

using namespace vorbel;

namespace {

class GameManResultsTest : public ProgressionTest {
protected:
    std::string Stored() { return Store().GetString(PlayerMan::PLAYER_KEY, ""); }
};

ServerLevelConfig Challenge(int32_t id) {
    ServerLevelConfig c;
    c._id = id;
    return c;
}

}  // namespace

TEST_F(GameManResultsTest, WinningANewLevelAdvancesAndSavesTheProfile) {
    pm().ForceSetLevel(3);
    Play(3);
    gm().failCount = 9;
    gm().lastRememberPos = {1, 2, 0};

    gm().GameWin();
    EXPECT_EQ(pm().GetLevel(), 4);
    EXPECT_EQ(pm().GetLevelCount(3), 1);
    EXPECT_EQ(gm().currentLevel, 4);
    EXPECT_EQ(gm().resultCount, 1);
    EXPECT_EQ(gm().successCount, 1);
    EXPECT_EQ(gm().failCount, 0);
    EXPECT_EQ(gm().lastRememberPos, engine::Vec3(0, 0, 0));
    auto stored = ReadPlayerInfo(Stored());
    EXPECT_EQ(stored->level, 4);
    EXPECT_EQ(stored->levelCountMap.at(3), 1);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "LevelWin");
    EXPECT_EQ(tracked[0].params, (GameMan::EventParams{{"id", 3}}));
}

TEST_F(GameManResultsTest, ReplayWinMovesOnWithoutTouchingTheProfile) {
    pm().ForceSetLevel(5);
    const std::string before = Stored();
    Play(2);
    gm().currentLevel = 2;
    gm().failCount = 4;
    gm().GameWinWithReplay();
    EXPECT_EQ(gm().currentLevel, 3);
    EXPECT_EQ(gm().failCount, 0);
    EXPECT_EQ(gm().resultCount, 0);
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(GameManResultsTest, LossesCountPerRunAndPerLevel) {
    Play(2);
    gm().GameOver(nullptr);
    gm().GameOver(nullptr);
    gm().OnRefresh();
    EXPECT_EQ(gm().resultCount, 2);
    EXPECT_EQ(gm().failCount, 3);
    EXPECT_EQ(pm().GetLevelCount(2), 2);  // a restart in flight is not an attempt
    ASSERT_EQ(tracked.size(), 3u);
    EXPECT_EQ(tracked[0].name, "LevelLost");
    EXPECT_EQ(tracked[2].name, "LevelRefresh");

    tracked.clear();
    challenge = true;
    ServerLevelConfig c = Challenge(501);
    gm().GameOver(&c);
    gm().OnRefresh();
    EXPECT_EQ(pm().GetLevelCount(2), 2);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "ChallengeLevelLost");
    EXPECT_EQ(tracked[0].params.at("id"), 501);
}

TEST_F(GameManResultsTest, ChallengeWinIsReportedRecordedOnceAndMovesTheSequenceOn) {
    challenge = true;
    gm().failCount = 3;
    gm().GameWinWithChallenge(Challenge(77));
    gm().GameWinWithChallenge(Challenge(77));
    EXPECT_EQ(winCounts, (std::vector<int32_t>{77, 77}));
    EXPECT_EQ(pm().player->playedChallengeList, std::vector<int32_t>{77});
    EXPECT_EQ(challengeNext, 2);
    EXPECT_EQ(gm().failCount, 0);
    EXPECT_EQ(tracked[0].name, "ChallengeLevelWin");
}

TEST_F(GameManResultsTest, NextLevelLoadsThePlaySceneUntilTheLastLevel) {
    Play(4);
    gm().EnterNextLevel();
    EXPECT_EQ(scenes, std::vector<std::string>{"Vorbel_GameScene"});

    scenes.clear();
    Play(10);
    gm().EnterNextLevel();
    EXPECT_TRUE(scenes.empty());
    ASSERT_EQ(notices, std::vector<std::string>{"All done!"});
    noticeOk();
    EXPECT_EQ(scenes, std::vector<std::string>{"Vorbel_EditorLevelScene"});

    // A challenge level whose server id happens to equal the last built-in level.
    scenes.clear();
    challenge = true;
    gm().EnterNextLevel();
    EXPECT_EQ(scenes, std::vector<std::string>{"Vorbel_GameScene"});
}

TEST_F(GameManResultsTest, SkippingAReplayedLevelReturnsToTheFrontier) {
    pm().ForceSetLevel(5);
    Play(2);
    gm().currentLevel = 2;
    gm().SkipLevel();
    EXPECT_EQ(pm().GetLevel(), 5);
    EXPECT_EQ(gm().currentLevel, 5);
    EXPECT_EQ(scenes, std::vector<std::string>{"Vorbel_GameScene"});

    Play(5);
    gm().SkipLevel();
    EXPECT_EQ(pm().GetLevel(), 6);
    EXPECT_EQ(gm().currentLevel, 6);
}

TEST_F(GameManResultsTest, LeavingTheAppTracksTheLevelWithoutPrefix) {
    gm().OnGameHide();
    EXPECT_TRUE(tracked.empty());
    Play(7);
    gm().OnGameHide();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "LeaveLevelNormal");
    EXPECT_EQ(tracked[0].params.at("level"), 7);
    EXPECT_TRUE(tracked[0].ignorePrefix);
}

TEST_F(GameManResultsTest, WithoutALevelResultsAreLoggedNotCrashed) {
    engine::LogCapture log;
    gm().GameWin();
    gm().GameOver(nullptr);
    EXPECT_TRUE(log.Contains("GameWin without a level"));
    EXPECT_EQ(pm().GetLevel(), 1);
}
