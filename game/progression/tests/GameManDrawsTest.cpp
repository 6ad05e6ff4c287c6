/*
 * Exercises GameMan's random draws, prices, names and wall colour against the small tables that
 * ProgressionTest writes. The fixture seeds the global generator after the base set-up, so draws
 * taken from it repeat from run to run. Skin draws also depend on what the profile owns, so tests
 * claim skins one by one until the pool is empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/progression/tests/ProgressionTestSupport.h"

using namespace vorbel;

namespace {
class GameManDrawsTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        engine::Random::Global().Seed(1234);
    }
};
}  // namespace

TEST_F(GameManDrawsTest, WeightedDrawsStayInTheirTablesAndReachEveryRow) {
    std::set<int> multi, diamonds;
    for (int i = 0; i < 5000; ++i) {
        const int m = gm().GetPassWinMulti();
        const int d = gm().GetDiamondsMulti();
        ASSERT_GE(m, 5);
        ASSERT_LE(m, 20);
        ASSERT_GE(d, 30);
        ASSERT_LE(d, 100);
        multi.insert(m);
        diamonds.insert(d);
    }
    EXPECT_EQ(multi.size(), 16u);  // every value 5..20, both ends included
    EXPECT_TRUE(diamonds.contains(30) && diamonds.contains(100));
}

TEST_F(GameManDrawsTest, WeightsBelowTheDrawFallBackToTheFirstRow) {
    // With both weights 0 no row can win the draw. The first row spans 1 to 1 and the second 7 to
    // 7, so the result tells which row was used.
    const std::array<PossibilityRow, 2> sparse{{{1, 1, 0}, {7, 7, 0}}};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(gm().GetRandomCfg(sparse), 1);
}

TEST_F(GameManDrawsTest, SkinDrawsSkipOwnedAndRewardSkinsAndMarkTheKind) {
    auto& skins = ConfigMan::Instance().skinConfigs;
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        SkinConfig* s = gm().GetRandomSkinCfg(skins, ItemType::SKIN);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->itemType, ItemType::SKIN);
        drawn.insert(s->id);
    }
    // Of the four skins in the table, 1 drops out as already owned and 3 because of its type 2,
    // which leaves 2 and 4.
    EXPECT_EQ(drawn, (std::set<int>{2, 4}));
    EXPECT_FALSE(gm().IsSkinAllUnlocked(skins, ItemType::SKIN));
    pm().SetClaimedSkin(2, ItemType::SKIN);
    pm().SetClaimedSkin(4, ItemType::SKIN);
    EXPECT_EQ(gm().GetRandomSkinCfg(skins, ItemType::SKIN), nullptr);
    // Egg skin 3 is the last candidate across both kinds, so claiming it turns the combined draw
    // into null.
    pm().SetClaimedSkin(3, ItemType::EGG_SKIN);
    EXPECT_EQ(gm().GetRandomBallAndWallSkinConfig(), nullptr);
}

TEST_F(GameManDrawsTest, KeyBoxHoldsNineChestsAndHidesTheBestForThreeOpenings) {
    pm().SetClaimedSkin(2, ItemType::SKIN);
    pm().SetClaimedSkin(4, ItemType::SKIN);
    for (int round = 0; round < 200; ++round) {
        std::vector<BoxConfig> boxes = gm().GetBoxRewards();
        ASSERT_EQ(boxes.size(), 9u);
        EXPECT_EQ(boxes[0].type, ItemType::EGG_SKIN);  // the only skin left
        EXPECT_EQ(boxes[0].skinConfig->id, 3);
        EXPECT_TRUE(IsConsumableItem(boxes[1].type));
        for (size_t i = 2; i < 4; ++i) EXPECT_TRUE(boxes[i].count >= 5 && boxes[i].count <= 9);
        for (size_t i = 4; i < 9; ++i) EXPECT_TRUE(boxes[i].count >= 1 && boxes[i].count <= 4);

        gm().boxConfigs = boxes;
        // GameMan's own counter drives the loop, so RandomBox sees 0, 1 and 2 openings. The skin
        // in box 0 and the item in box 1 must stay hidden meanwhile, and each opening removes one
        // box: 9 - 3 = 6.
        for (gm().unlockBoxCount = 0; gm().unlockBoxCount < 3; ++gm().unlockBoxCount) {
            std::optional<BoxConfig> box = gm().RandomBox();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->type, ItemType::DIAMOND);
        }
        EXPECT_EQ(gm().boxConfigs->size(), 6u);
    }
    gm().boxConfigs->clear();
    engine::LogCapture log;
    EXPECT_FALSE(gm().RandomBox());
}

TEST_F(GameManDrawsTest, PricesAndNames) {
    EXPECT_EQ(gm().GetRandomUnlockDiamonds(ItemType::WALL_SKIN), 1000);
    EXPECT_EQ(gm().GetRandomUnlockDiamonds(ItemType::SKIN), 300);
    EXPECT_EQ(gm().GetItemName(ItemType::EGG_SKIN), "Egg");
    EXPECT_EQ(gm().GetItemName(ItemType::HINT), "None");
    // The colour follows the current egg skin: "77#112#250" belongs to skin 1 and "240#0#0" to
    // skin 2.
    EXPECT_EQ(gm().GetWallColor(), engine::Color::Bytes(77, 112, 250));
    pm().SetCurrentSkinId(2, ItemType::EGG_SKIN);
    EXPECT_EQ(gm().GetWallColor(), engine::Color::Bytes(240, 0, 0));
}
