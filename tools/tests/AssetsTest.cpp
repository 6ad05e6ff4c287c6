// The generated atlases must hold every sprite that the configuration tables, the game's own
// lookups and the node templates name, and every frame must be a clean rectangle of its image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TemplateRefs.h"

namespace vorbel_assets {
namespace {

namespace fs = std::filesystem;
// Both roots come from macros that the build must define. The trailing slash matters because later
// code appends names such as "UI.json" directly.
const std::string kGenerated = std::string(VORBEL_GENERATED_ASSETS) + "/Vorbel/";
const std::string kSources = std::string(VORBEL_SOURCE_ASSETS) + "/Vorbel/";
const char* const kAtlases[] = {"UI", "SkinsUI", "SquareUI", "BalloonUI"};
// Free pixels expected around a frame. An image edge must leave 2, while two neighbours must be 4
// apart because each brings its own 2.
constexpr int kPadding = 2;
constexpr int kBalloonPictures = 15;  // balloons pick picture 1..15 of the current look

// Puts each name on its own indented line, starting with a line break so the list begins below the
// caller's headline.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += "\n  " + n;
    return out;
}

// Parsing with exceptions turned off yields a discarded value on bad syntax, so one check covers
// both broken JSON and a top level that is not an array. A file that cannot be opened has already
// thrown in readFile.
nlohmann::json readConfig(const std::string& name) {
    nlohmann::json j = nlohmann::json::parse(readFile(kSources + "Config/" + name + ".json"), nullptr, false);
    if (j.is_discarded() || !j.is_array()) throw std::runtime_error(name + ".json is not a JSON array");
    return j;
}

// Loads the atlas maps once for the whole suite. The tests share them and must treat them as
// read-only, since a change made by one test would be seen by the next.
class GeneratedArt : public ::testing::Test {
protected:
    // Runs before the first test of the suite. A map that cannot be read or parsed throws here,
    // before any sprite is looked up.
    static void SetUpTestSuite() {
        maps_ = new std::map<std::string, FrameMap>;
        for (const char* atlas : kAtlases) (*maps_)[atlas] = loadFrameMap(kGenerated + atlas + ".json");
    }
    static void TearDownTestSuite() {
        delete maps_;
        maps_ = nullptr;
    }

    // Records atlas/sprite in `missing` unless the frame exists. A single texture (such as
    // "Textures" / "bg") is a PNG of that name among the generated or the source assets.
    static void expectSprite(const std::string& atlas, const std::string& sprite, const std::string& why,
                             std::vector<std::string>& missing) {
        // The atlas name decides how the sprite is judged. A loaded atlas must have the frame, and
        // a PNG of the same name on disk does not count. For another name, "Textures" with "bg" is
        // looked for as "Textures/bg.png" under both roots.
        auto map = maps_->find(atlas);
        std::string texture = atlas + "/" + sprite + ".png";
        if (map == maps_->end() && (fs::exists(kGenerated + texture) || fs::exists(kSources + texture)))
            return;
        // Problems are collected instead of asserted, so a caller can go through all its tables
        // and report once. An empty sprite name gets the same lookup, so a row without `image`
        // ends up in the list unless a frame has an empty key.
        if (map == maps_->end())
            missing.push_back(why + ": unknown atlas \"" + atlas + "\" for \"" + sprite + "\"");
        else if (!map->second.frames.count(sprite))
            missing.push_back(why + ": " + atlas + "/" + sprite);
    }

    static std::map<std::string, FrameMap>* maps_;
};

// Points to the maps only between suite set-up and tear-down, and is null outside that time.
std::map<std::string, FrameMap>* GeneratedArt::maps_ = nullptr;

TEST_F(GeneratedArt, FramesAreSeparateRectanglesInsideTheirImage) {
    for (const char* atlas : kAtlases) {
        SCOPED_TRACE(atlas);
        // at() throws for an unknown key, where operator[] would add an empty map that then passes
        // the loops below.
        const FrameMap& map = maps_->at(atlas);
        EXPECT_EQ(map.image, std::string(atlas) + ".png");
        // Compares the size stated in the map with the one in the PNG header, so the rectangle
        // checks below rest on the real image size.
        EXPECT_EQ(pngSize(kGenerated + map.image), std::make_pair(map.width, map.height));
        // Copied into a vector because the pairwise check below needs access by index.
        std::vector<std::pair<std::string, FrameMap::Rect>> frames(map.frames.begin(), map.frames.end());
        for (const auto& [name, r] : frames) {
            SCOPED_TRACE(name);
            // loadFrameMap turns an absent w or h into 0 and an absent x or y into -1, so an
            // incomplete frame fails here or in the next check.
            EXPECT_TRUE(r.w > 0 && r.h > 0);
            // The padding counts on both sides: a frame 60 wide in an image 64 wide fits only at x
            // = 2, since 2 + 60 + 2 = 64.
            EXPECT_TRUE(r.x >= kPadding && r.y >= kPadding && r.x + r.w + kPadding <= map.width &&
                        r.y + r.h + kPadding <= map.height)
                << r.x << "," << r.y << " " << r.w << "x" << r.h << " in " << map.width << "x" << map.height;
            if (!r.border.empty()) {
                // Fatal because the lines below index four entries. A failure ends the test,
                // leaving the remaining frames and atlases unchecked.
                ASSERT_EQ(r.border.size(), 4u);
                EXPECT_TRUE(std::all_of(r.border.begin(), r.border.end(), [](int b) { return b >= 0; }));
                // Opposite borders may meet but not cross: with w = 20, borders of 10 and 10 pass,
                // while 10 and 11 fail.
                EXPECT_LE(r.border[0] + r.border[2], r.w);  // left + right
                EXPECT_LE(r.border[1] + r.border[3], r.h);  // bottom + top
            }
        }
        // Padded cells must not overlap, or filtering would bleed one sprite into the next.
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t k = i + 1; k < frames.size(); ++k) {
                const auto &a = frames[i].second, &b = frames[k].second;
                // A gap along one axis in one direction is enough. If a.x = 2 and a.w = 30, a
                // neighbour to the right must start at 2 + 30 + 4 = 36 or later; at 35 the pair
                // fails unless the y ranges are far enough apart.
                bool apart = a.x + a.w + 2 * kPadding <= b.x || b.x + b.w + 2 * kPadding <= a.x ||
                             a.y + a.h + 2 * kPadding <= b.y || b.y + b.h + 2 * kPadding <= a.y;
                EXPECT_TRUE(apart) << frames[i].first << " overlaps " << frames[k].first;
            }
    }
}

TEST_F(GeneratedArt, EverySkinHasItsSprites) {
    std::vector<std::string> missing;
    // Each config table is paired with the prefix of its icon names in "SkinsUI".
    for (const auto& [table, prefix] :
         {std::pair{"SkinConfigs", "skin_"}, {"Skin2Configs", "wall_"}, {"Skin3Configs", "balloon_"}}) {
        nlohmann::json rows = readConfig(table);
        // An empty table would let the loop below pass without checking anything.
        ASSERT_FALSE(rows.empty()) << table;
        for (const nlohmann::json& row : rows) {
            std::string id = std::to_string(row.value("id", 0));
            std::string why = std::string(table) + " id " + id;
            // The store shows `image`; the profile, chests and calendar build "<prefix><id>".
            expectSprite("SkinsUI", row.value("image", ""), why, missing);
            // Checked separately from `image`, which may name a different sprite. Skin2Configs id
            // 3 needs "wall_3" here, and below also "speedup_3", "spring_3" and "thorn_3" from
            // "SquareUI".
            expectSprite("SkinsUI", prefix + id, why, missing);
            // `table` is a plain character pointer, so it is wrapped in a string to compare the
            // text and not the address.
            if (std::string(table) == "Skin2Configs")
                for (const char* piece : {"speedup_", "spring_", "thorn_"})
                    expectSprite("SquareUI", piece + id, why, missing);
            // One row asks for a whole run of pictures: id 2 needs "balloon_2_1" to
            // "balloon_2_15".
            if (std::string(table) == "Skin3Configs")
                for (int n = 1; n <= kBalloonPictures; ++n)
                    expectSprite("BalloonUI", "balloon_" + id + "_" + std::to_string(n), why, missing);
        }
    }
    // These names carry no skin id, so one set of 15 serves all balloon looks and is checked once,
    // outside the table loop.
    for (int n = 1; n <= kBalloonPictures; ++n)
        expectSprite("BalloonUI", "trace_" + std::to_string(n), "popped balloon", missing);
    EXPECT_TRUE(missing.empty()) << "missing sprites:" << joined(missing);
}

// The names are written out by hand, so a sprite newly named in game code is covered only after it
// is added here.
TEST_F(GeneratedArt, SpritesTheGameNamesExist) {
    std::vector<std::string> missing;
    for (const char* sprite :
         {"white", "carrot", "pack1", "pack2", "pack3", "pack4", "shop_magnet", "shop_shield", "diamond_2"})
        expectSprite("UI", sprite, "game", missing);
    EXPECT_TRUE(missing.empty()) << "missing sprites:" << joined(missing);
    for (const char* texture : {"Textures/bg.png", "Textures/bg2.png"})
        EXPECT_EQ(pngSize(kGenerated + texture), std::make_pair(720, 1280)) << texture;
}

TEST_F(GeneratedArt, OtherTablesNameExistingSprites) {
    std::vector<std::string> missing;
    // The table is optional and its absence skips the check. Once present, it must parse as an
    // array or readConfig throws.
    if (fs::exists(kSources + "Config/DailyBonusConfigs.json")) {
        // DailyBonusConfig.GetImage: skin kinds build their icon name, others use `image` in "UI".
        for (const nlohmann::json& day : readConfig("DailyBonusConfigs")) {
            // A row without `type` counts as 0 and so takes the `image` branch below.
            int type = day.value("type", 0), extra = day.value("extra", 0);
            std::string why = "DailyBonusConfigs id " + std::to_string(day.value("id", 0));
            // For types 2 to 4 the icon comes from `extra` and `image` is ignored: type 3 with
            // extra 5 needs "wall_5" in "SkinsUI".
            if (type == 2)
                expectSprite("SkinsUI", "skin_" + std::to_string(extra), why, missing);
            else if (type == 3)
                expectSprite("SkinsUI", "wall_" + std::to_string(extra), why, missing);
            else if (type == 4)
                expectSprite("SkinsUI", "balloon_" + std::to_string(extra), why, missing);
            else
                expectSprite("UI", day.value("image", ""), why, missing);
        }
    }
    if (fs::exists(kSources + "Config/ElementConfigs.json"))
        for (const nlohmann::json& element : readConfig("ElementConfigs"))
            expectSprite("SquareUI", element.value("image", ""),
                         "ElementConfigs id " + std::to_string(element.value("id", 0)), missing);
    EXPECT_TRUE(missing.empty()) << "missing sprites:" << joined(missing);
}

TEST_F(GeneratedArt, TemplatesReferenceExistingSprites) {
    const fs::path prefabs = kSources + "Prefabs";
    std::vector<std::string> missing;
    // A source tree without this folder passes, because there are no templates to check.
    if (fs::exists(prefabs)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(prefabs))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory iteration has no defined order; sorting keeps the failure list the same from
        // run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            // The relative path becomes the start of each reference's location, giving messages
            // such as "A.json/children[0]".
            std::string where = fs::relative(file, prefabs).string();
            nlohmann::json doc = nlohmann::json::parse(readFile(file.string()), nullptr, false);
            // A broken file is recorded as one problem and skipped, so the templates after it are
            // still checked.
            if (doc.is_discarded()) {
                missing.push_back(where + ": not JSON");
                continue;
            }
            std::vector<SpriteRef> refs;
            collectSpriteRefs(doc, where, refs);
            for (const SpriteRef& ref : refs) {
                // Handled apart from expectSprite, which would call this an unknown atlas with an
                // empty name and hide the real cause.
                if (ref.atlas.empty())
                    missing.push_back(ref.where + ": sprite \"" + ref.sprite + "\" names no atlas");
                else
                    expectSprite(ref.atlas, ref.sprite, ref.where, missing);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "broken sprite references:" << joined(missing);
}

TEST(TemplateRefs, FindsReferencesAtAnyDepth) {
    // Four objects here have a "sprite" key. The one with the empty string must be left out, so
    // three references are expected.
    auto doc = nlohmann::json::parse(R"({
      "name": "Root",
      "components": [{"type": "Image", "atlas": "UI", "sprite": "white"}, {"type": "Text", "text": "hi"}],
      "children": [
        {"name": "A", "components": [{"type": "Button", "normal": {"atlas": "SkinsUI", "sprite": "skin_1"}}]},
        {"name": "B", "children": [{"components": [{"type": "Image", "sprite": "lonely"}, {"type": "Image", "atlas": "UI", "sprite": ""}]}]}
      ]})");
    std::vector<SpriteRef> refs;
    collectSpriteRefs(doc, "t", refs);
    // A set makes the comparison independent of the order in which the tree is walked.
    std::set<std::string> found;
    for (const SpriteRef& r : refs) found.insert(r.where + " " + r.atlas + "/" + r.sprite);
    // The reference without an atlas is kept: the template check reports it.
    EXPECT_EQ(found, (std::set<std::string>{"t/components[0] UI/white",
                                            "t/children[0]/components[0]/normal SkinsUI/skin_1",
                                            "t/children[1]/children[0]/components[0] /lonely"}));
}

}  // namespace
}  // namespace vorbel_assets
