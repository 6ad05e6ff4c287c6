/*
 * Checks how the configuration tables load from JSON text, how lookups fall back when an id or
 * group is absent, and whether the tables shipped with the game agree with each other. The table
 * tests write small files into a scratch asset root, reload the one shared ConfigMan and read its
 * lists. That instance, the asset roots and the server type all outlive a test, so a test reloads
 * before it looks anything up and the fixture resets the roots and server type afterwards. The
 * colour and reward icon tests build their records directly and need no tables.
 */
#include "game/data/ConfigMan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/AppConstant.h"
#include "game/data/ConfigJson.h"
#include "game/data/tests/DataTestSupport.h"

using namespace vorbel;

namespace {

// Tables written into a scratch asset root.
class ConfigManTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        std::filesystem::create_directories(dir_ / "assets/Vorbel/Config");
        // The scratch folder is the only root, so a table that a test does not write is really
        // missing and cannot be found among the shipped assets.
        engine::Paths::SetAssetRoots({(dir_ / "assets").string()});
    }
    // Both settings are global: without the reset, later tests would look for assets in the
    // scratch folder and could ask for the wrong server.
    void TearDown() override {
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        AppConstant::ServerType = ServerType::Release;
        DataTest::TearDown();
    }
    // The table name has no extension: "Config/LevelConfigs" ends up in
    // assets/Vorbel/Config/LevelConfigs.json. The temporary stream closes at the end of the
    // statement, so the text is on disk before a reload reads it.
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(dir_ / "assets/Vorbel" / (table + ".json")) << text;
    }
    // Call this after the tables are written. Tests that use level groups set them first and call
    // Reload themselves, because the reload reads the group list.
    ConfigMan& Loaded() {
        ConfigMan& cm = ConfigMan::Instance();
        cm.Reload();
        return cm;
    }
};

// Level 3 has no hintLines member at all, while level 2 has an empty list; both must still count
// as levels.
const char* kThreeLevels =
    "[{\"id\":1,\"hintLines\":[{\"x\":1,\"y\":2}]},{\"id\":2,\"hintLines\":[]},{\"id\":3}]";

}  // namespace

TEST_F(ConfigManTest, LevelLookupsFallBackToTheLastLevel) {
    Write("Config/LevelConfigs", kThreeLevels);
    engine::LogCapture log;  // the other tables are missing here
    ConfigMan& cm = Loaded();
    EXPECT_EQ(cm.GetMaxLevel(), 3);
    // Id 5 is past the three levels, so the lookup answers with the last one, id 3.
    ASSERT_NE(cm.GetLevelConfig(5, "a"), nullptr);
    EXPECT_EQ(cm.GetLevelConfig(5, "a")->id, 3);
    // No table was loaded for group "zz", so the lookup goes to the main table.
    EXPECT_EQ(cm.GetLevelConfig(1, "zz")->hintLines, (std::vector<PointConfig>{{1, 2}}));
    // Addresses are compared: a group without a table gets the main list itself, not an equal
    // copy.
    EXPECT_EQ(&cm.GetLevelConfigs("b"), &cm.levelConfigs);

    // Id 2 exists, so its record at index 1 is replaced and the size stays 3. Id 4 below is new,
    // so it is added and becomes the highest level.
    cm.SetLevelConfig({2, {{5, 6}}}, "a");
    EXPECT_EQ(cm.levelConfigs.size(), 3u);
    EXPECT_EQ(cm.levelConfigs[1].hintLines, (std::vector<PointConfig>{{5, 6}}));
    cm.SetLevelConfig({4, {}}, "a");
    EXPECT_EQ(cm.GetMaxLevel(), 4);
}

TEST_F(ConfigManTest, LevelGroupReplacesTheFirstLevelsOnly) {
    Write("Config/LevelConfigs", kThreeLevels);
    Write("Config/LevelConfigs_B", "[{\"id\":1,\"hintLines\":[{\"x\":9,\"y\":9}]}]");
    engine::LogCapture log;
    ConfigMan& cm = ConfigMan::Instance();
    // The group must be listed before the reload. Its lower-case "b" matches the file ending in
    // "_B".
    cm.levelGroups = {"b"};
    cm.Reload();
    EXPECT_EQ(cm.GetLevelConfigs("b").size(), 1u);
    // The group's own list has one level; the full list is that level followed by levels 2 and 3
    // of the main table. Group "a" still sees the main level 1, so the merge must not write into
    // the main list.
    ASSERT_EQ(cm.GetFullLevelConfigs("b").size(), 3u);
    EXPECT_EQ(cm.GetLevelConfig(1, "b")->hintLines[0].x, 9);
    EXPECT_EQ(cm.GetLevelConfig(3, "b")->id, 3);
    EXPECT_EQ(cm.GetLevelConfig(1, "a")->hintLines[0].x, 1);
}

// Reloads keep the parsed tables of unchanged texts: what play wrote into the records
// must still be undone, and a changed text or group list must still be read.
TEST_F(ConfigManTest, ReloadUndoesWritesAndFollowsChangedTexts) {
    Write("Config/LevelConfigs", kThreeLevels);
    engine::LogCapture log;
    ConfigMan& cm = Loaded();
    // These edits go straight into the shared records, and the file is left alone. A reload that
    // merely noticed the unchanged text and kept the lists would leave two levels, the first
    // without hint lines.
    cm.levelConfigs[0].hintLines.clear();
    cm.levelConfigs.pop_back();
    cm.Reload();
    ASSERT_EQ(cm.GetMaxLevel(), 3);
    EXPECT_EQ(cm.levelConfigs[0].hintLines, (std::vector<PointConfig>{{1, 2}}));

    Write("Config/LevelConfigs", "[{\"id\":1,\"hintLines\":[{\"x\":7,\"y\":8}]}]");
    cm.Reload();
    EXPECT_EQ(cm.GetMaxLevel(), 1);
    EXPECT_EQ(cm.levelConfigs[0].hintLines, (std::vector<PointConfig>{{7, 8}}));

    Write("Config/LevelConfigs_B", "[{\"id\":1,\"hintLines\":[{\"x\":9,\"y\":9}]}]");
    // The main text is the same as at the last reload; the changed group list alone must make the
    // group table be read.
    cm.levelGroups = {"b"};
    cm.Reload();
    EXPECT_EQ(cm.GetLevelConfig(1, "b")->hintLines[0].x, 9);
    // The "_B" file is still on disk, but a group that is no longer listed must not be used, so
    // level 1 is the main one with x 7 again.
    cm.levelGroups.clear();
    cm.Reload();
    EXPECT_EQ(cm.GetLevelConfig(1, "b")->hintLines[0].x, 7);
}

TEST_F(ConfigManTest, DamagedTablesReadAsEmptyOrSkipBadEntriesWithALogLine) {
    // The array is never closed, so the whole table reads as empty. The last-level fallback then
    // has nothing to give, and the lookup returns null.
    Write("Config/LevelConfigs", "[{\"id\":1},");
    // Three entries, each damaged differently: a type given as text, a bare number, and a name
    // given as a number. Only the bare number is dropped; the other two lose just the bad member,
    // which leaves two records.
    Write("Config/SkinConfigs",
          "[{\"id\":1,\"image\":\"skin_1\",\"type\":\"Reward\",\"color\":\"1#2#3\"}, 7, "
          "{\"id\":2,\"name\":5}]");
    Write("Config/ServerConfigs", "{\"release\":{\"url\":\"http://127.0.0.1\",\"port\":8642}}");
    engine::LogCapture log;
    ConfigMan& cm = Loaded();
    EXPECT_TRUE(log.Contains("Config/LevelConfigs is not a JSON array"));
    // The index in the message is the position in the text, not in the resulting list, where index
    // 1 is the skin with id 2.
    EXPECT_TRUE(log.Contains("Config/SkinConfigs[1] is not an object"));
    EXPECT_TRUE(log.Contains("Config/SkinConfigs[0].type has the wrong type"));
    EXPECT_TRUE(log.Contains("Config/Skin2Configs.json is missing"));
    EXPECT_EQ(cm.GetMaxLevel(), 0);
    EXPECT_EQ(cm.GetLevelConfig(1, "a"), nullptr);
    ASSERT_EQ(cm.skinConfigs.size(), 2u);
    EXPECT_EQ(cm.skinConfigs[0].type, SkinRewardType::Normal);
    EXPECT_EQ(cm.skinConfigs[0].image, "skin_1");
    EXPECT_EQ(cm.skinConfigs[1].name, "");
    EXPECT_EQ(cm.GetSkinConfig(3, ItemType::SKIN), nullptr);
    EXPECT_EQ(cm.GetSkinConfig(0), nullptr);
    EXPECT_EQ(cm.GetServerHttpConfig().url, "http://127.0.0.1");
    EXPECT_EQ(cm.GetServerHttpConfig().port, "");  // a number is not the port text
    EXPECT_EQ(cm.GetMaxDailyBonus(), nullptr);
    EXPECT_EQ(cm.GetElementConfig(1), nullptr);
}

TEST_F(ConfigManTest, SkinAndElementAndServerLookups) {
    Write("Config/SkinConfigs", "[{\"id\":1},{\"id\":2}]");
    Write("Config/Skin2Configs", "[{\"id\":1},{\"id\":2},{\"id\":3}]");
    Write("Config/Skin3Configs", "[{\"id\":1}]");
    // Two elements share id 4 to show that the first one wins. listScale has one number and reads
    // as (1, 1), while startScale has its two and is taken as written.
    Write(
        "Config/ElementConfigs",
        "[{\"id\":4,\"prefab\":\"Wall\",\"listScale\":[0.5],\"startScale\":[2,3],\"type\":2,\"sliced\":true},"
        "{\"id\":4,\"prefab\":\"Second\"}]");
    Write("Config/ServerConfigs",
          "{\"debug\":{\"url\":\"d\"},\"release\":{\"url\":\"r\"},\"local\":{\"url\":\"l\"},\"localprod\":{"
          "\"url\":\"p\"}}");
    engine::LogCapture log;
    ConfigMan& cm = Loaded();
    // DIAMOND is not a skin kind, and such kinds get the first skin list.
    EXPECT_EQ(&cm.GetSkinConfigs(ItemType::DIAMOND), &cm.skinConfigs);
    EXPECT_EQ(&cm.GetSkinConfigs(ItemType::EGG_SKIN), &cm.skin2Configs);
    EXPECT_EQ(&cm.GetSkinConfigs(ItemType::WALL_SKIN), &cm.skin3Configs);
    EXPECT_EQ(cm.GetSkinConfig(3, ItemType::EGG_SKIN)->id, 3);

    const ElementConfig* e = cm.GetElementConfig(4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->prefab, "Wall");
    EXPECT_EQ(e->type, EditorType::Corner);
    EXPECT_EQ(e->GetListScale(), engine::Vec2(1, 1));
    EXPECT_EQ(e->GetStartScale(), engine::Vec2(2, 3));
    EXPECT_EQ(cm.GetElementConfig(5), nullptr);

    // The last row casts 9, which is none of the four servers listed above it, and must end up at
    // the release server.
    const std::pair<ServerType, const char*> servers[] = {{ServerType::Release, "r"},
                                                          {ServerType::Debug, "d"},
                                                          {ServerType::Local, "l"},
                                                          {ServerType::LocalProd, "p"},
                                                          {static_cast<ServerType>(9), "r"}};
    // There is no reload in the loop: the server type is looked at on each call, not when the
    // table is read.
    for (auto [type, url] : servers) {
        AppConstant::ServerType = type;
        EXPECT_EQ(cm.GetServerHttpConfig().url, url);
    }
}

TEST(SkinColorTest, ColourIsParsedOnceFromDecimalChannels) {
    SkinConfig skin;
    skin.color = "240#233#255";
    EXPECT_EQ(skin.GetColor(), (engine::Color{240 / 255.0f, 233 / 255.0f, 1.0f, 1.0f}));
    // The new text has no effect because the first GetColor call kept its result. Code that
    // changes a colour must do so before the first read.
    skin.color = "0#0#0";
    EXPECT_EQ(skin.GetColor().r, 240 / 255.0f);  // cached
    // The tail colour is kept apart from the main one. Channels may have fractions, 127.5 / 255
    // being 0.5, and a fourth part does no harm.
    skin.tailColor = "127.5#0#255#99";
    EXPECT_FLOAT_EQ(skin.GetTailColor().r, 0.5f);

    engine::LogCapture log;
    EXPECT_EQ(ParseColorString("12#34"), engine::Color::White());
    EXPECT_EQ(ParseColorString("a#b#c"), engine::Color::White());
    EXPECT_TRUE(log.Contains("fewer than three parts"));
}

TEST(RewardRecordTest, IconsFollowTheRewardKind) {
    // The prefixes are crossed: an EGG_SKIN gives "wall_" and a WALL_SKIN gives "balloon_", each
    // followed by the skin number from extra. The record's own image counts for other kinds, as
    // with the diamonds below.
    DailyBonusConfig egg{1, ItemType::EGG_SKIN, 1, 3, "ignored"};
    EXPECT_EQ(egg.GetImage(), "wall_3");
    DailyBonusConfig gem{2, ItemType::DIAMOND, 20, 0, "pack1"};
    EXPECT_EQ(gem.GetImage(), "pack1");
    ItemConfig item = DailyBonusConfig{3, ItemType::WALL_SKIN, 1, 5, ""}.CreateItemCfg();
    EXPECT_EQ(item.image, "balloon_5");
    EXPECT_EQ(item.extra, 5);
    EXPECT_EQ(item.GetSprite(), (SpriteRef{"SkinsUI", "balloon_5"}));
    EXPECT_EQ((ItemConfig{ItemType::HINT, 1, "pack3", 0}.GetSprite()), (SpriteRef{"UI", "pack3"}));
    // A kind without an icon gives an empty result that tests as false, so callers must check
    // before drawing.
    EXPECT_FALSE((ItemConfig{ItemType::BUF, 1, "x", 0}.GetSprite()));

    SkinConfig skin;
    skin.id = 4;
    // A box takes the number from its skin, here 4, and not from its own id 1. A WALL_SKIN box has
    // no sprite even when a skin is given.
    EXPECT_EQ((BoxConfig{1, ItemType::EGG_SKIN, &skin}.GetSprite()), (SpriteRef{"SkinsUI", "wall_4"}));
    EXPECT_EQ((BoxConfig{5, ItemType::DIAMOND, nullptr}.GetSprite()), (SpriteRef{"UI", "carrot"}));
    EXPECT_FALSE((BoxConfig{1, ItemType::WALL_SKIN, &skin}.GetSprite()));
}

// The tables the game ships.
class ShippedConfigTest : public DataTest {};

TEST_F(ShippedConfigTest, ShippedTablesAreCompleteAndConsistent) {
    // Only the source assets are searched, so a generated file cannot stand in for a table that is
    // missing there.
    engine::Paths::SetAssetRoots({VORBEL_SOURCE_ASSETS});
    engine::LogCapture log;
    ConfigMan& cm = ConfigMan::Instance();
    cm.Reload();
    EXPECT_FALSE(log.Contains("ConfigMan")) << log.Text();

    // One entry for each built-in level template, in order.
    size_t templates = 0;
    // Counting stops at the first gap: with files 1, 2 and 4 it gives 2, and the size check below
    // then fails if the table has an entry for 4.
    while (engine::Paths::FindAsset("Vorbel/Prefabs/Levels/Level " + std::to_string(templates + 1) + ".json"))
        ++templates;
    ASSERT_GE(templates, 1u);
    ASSERT_EQ(cm.levelConfigs.size(), templates);
    for (size_t i = 0; i < cm.levelConfigs.size(); ++i)
        EXPECT_EQ(cm.levelConfigs[i].id, static_cast<int>(i + 1));
    for (auto* list : {&cm.skinConfigs, &cm.skin2Configs, &cm.skin3Configs})
        for (size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i].id, static_cast<int>(i + 1));

    ASSERT_GE(cm.dailyBonusList.size(), 7u);
    for (size_t i = 0; i < cm.dailyBonusList.size(); ++i) {
        const DailyBonusConfig& day = cm.dailyBonusList[i];
        EXPECT_EQ(day.id, static_cast<int>(i + 1));
        EXPECT_TRUE(day.type == ItemType::DIAMOND || IsSkinKind(day.type) || IsConsumableItem(day.type));
        if (IsSkinKind(day.type)) {
            // For a skin reward, extra is the skin's id, and a day naming a skin that is not in
            // its table would have nothing to give.
            EXPECT_NE(cm.GetSkinConfig(day.extra, day.type), nullptr) << day.id;
        }
        EXPECT_GT(day.count, 0);
    }

    ASSERT_NE(cm.GetElementConfig(1), nullptr);
    EXPECT_EQ(cm.GetElementConfig(1)->prefab, "Balloon");
    std::set<int> ids;
    std::set<std::string> prefabs;
    for (const ElementConfig& e : cm.elementConfigs) {
        // insert reports false for an id seen before. Lookups return the first match, so a second
        // element with the same id could never be reached.
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        prefabs.insert(e.prefab);
        EXPECT_FALSE(e.image.empty());
    }
    for (const char* kind : {"Wall", "Corner", "Thorn", "Spring", "SpeedUp", "Anti", "Anti2", "Obstacle"})
        EXPECT_TRUE(prefabs.contains(kind)) << kind;
    EXPECT_TRUE(cm.GetElementConfig(2)->sliced);

    const ServerHttpConfig& release = cm.serverConfig.release;
    EXPECT_EQ(release.url, "http://127.0.0.1");
    EXPECT_EQ(release.port, "8642");
    EXPECT_FALSE(release.secret.empty());
}
