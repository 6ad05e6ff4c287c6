// The drawing core: colour texts from the skin tables, anti-aliased shapes, clipping, packing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Atlas.h"
#include "Canvas.h"
#include "Color.h"
#include "SkinTable.h"

namespace artgen {
namespace {

struct ColorCase {
    const char* text;
    bool ok;
    float r, g, b;
};

// GoogleTest finds this by argument type and shows the text in its output instead of the raw bytes
// of the struct.
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class SkinColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(SkinColor, Parses) {
    const ColorCase& c = GetParam();
    auto parsed = parseSkinColor(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    // For rejected texts the expected channels are only fillers, and there is no parsed value to
    // read.
    if (!c.ok) return;
    // Channels are parsed to the range 0 to 1, while the cases are written as 0 to 255.
    EXPECT_NEAR(parsed->r * 255, c.r, 0.01);
    EXPECT_NEAR(parsed->g * 255, c.g, 0.01);
    EXPECT_NEAR(parsed->b * 255, c.b, 0.01);
    EXPECT_EQ(parsed->a, 1.0f);
}

// The rejected texts cover too few parts, an empty text, a letter, an empty middle part, and
// "nan", which common float parsers would accept as a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, SkinColor,
    ::testing::Values(ColorCase{"240#233#255", true, 240, 233, 255},
                      ColorCase{"12.5#0#255#99", true, 12.5f, 0, 255},  // fraction, extra part
                      ColorCase{"77#112", false, 0, 0, 0}, ColorCase{"", false, 0, 0, 0},
                      ColorCase{"a#1#2", false, 0, 0, 0}, ColorCase{"1##2", false, 0, 0, 0},
                      ColorCase{"nan#1#2", false, 0, 0, 0}));

TEST(Canvas, CircleHasAnOpaqueInsideATransparentOutsideAndSoftEdges) {
    Canvas cv(32, 32);
    ASSERT_TRUE(cv.ok());
    cv.shape().circle({16, 16}, 10.5f).fill(rgb(255, 0, 0));  // edges cross pixels 5 and 26
    Image img = cv.resolve();
    EXPECT_EQ(img.pixel(16, 16)[3], 255);
    EXPECT_EQ(img.pixel(16, 16)[0], 255);
    EXPECT_EQ(img.pixel(1, 1)[3], 0);
    for (int x : {5, 26}) {
        // The circle spans x 5.5 to 26.5, so it covers about half of each edge pixel. Alpha should
        // be near 128, and the wide range leaves room for the sampling method.
        int a = img.pixel(x, 16)[3];
        EXPECT_TRUE(a > 64 && a < 192) << "edge pixel " << x << " alpha " << a;
    }
}

TEST(Canvas, ClipKeepsPaintInsideAndCutsMakeHoles) {
    Canvas cv(32, 32);
    cv.shape().rect(0, 0, 16, 32).clip();
    // The rectangle is painted across the full width, so only the clip can keep x = 24 empty, and
    // only the circle after cut() can empty (8, 16).
    cv.shape().rect(0, 0, 32, 32).cut().circle({8, 16}, 4).fill(rgb(0, 0, 255));
    cv.clearClip();
    Image img = cv.resolve();
    EXPECT_EQ(img.pixel(4, 4)[3], 255);
    EXPECT_EQ(img.pixel(24, 4)[3], 0);  // outside the clip
    EXPECT_EQ(img.pixel(8, 16)[3], 0);  // in the cut-out
}

TEST(Canvas, TranslucentPaintKeepsItsColourOverTransparency) {
    Canvas cv(8, 8);
    cv.shape().rect(0, 0, 8, 8).fill(rgb(200, 100, 50, 128));
    Image img = cv.resolve();  // keep the image alive while its pixels are read
    // Colours must come back unmultiplied: with alpha multiplied in, the 200 would read as about
    // 100.
    const uint8_t* p = img.pixel(4, 4);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 50);
    EXPECT_EQ(p[3], 128);
}

Image redSquare() {
    Image red(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red.pixel(x, y)[0] = 255, red.pixel(x, y)[3] = 255;
    return red;
}

TEST(Atlas, DuplicateNamesFailThePack) {
    Atlas atlas("T");
    EXPECT_TRUE(atlas.add({"a", redSquare(), std::nullopt}));
    // A refused duplicate also makes the later pack() fail, so a caller that ignores the result of
    // add() still learns of it.
    EXPECT_FALSE(atlas.add({"a", redSquare(), std::nullopt}));
    EXPECT_FALSE(atlas.pack());
}

TEST(Atlas, KeepsBordersAndExtrudesEdges) {
    Atlas atlas("T");
    ASSERT_TRUE(atlas.add({"a", redSquare(), Border{1, 1, 1, 1}}));
    ASSERT_TRUE(atlas.pack());
    // The frame's x and y mark the image itself; its padding lies outside them, which is why the
    // checks below step to smaller coordinates.
    const Frame& f = atlas.frames().at(0);
    EXPECT_EQ(f.border, (Border{1, 1, 1, 1}));
    // The padding repeats the edge colour so that filtering at the edge stays red.
    EXPECT_EQ(atlas.image().pixel(f.x - 1, f.y)[3], 255);
    // The outermost padding corner touches no side of the image directly, so this shows that the
    // corners are filled as well as the sides.
    EXPECT_EQ(atlas.image().pixel(f.x - Atlas::kPadding, f.y - Atlas::kPadding)[0], 255);
}

struct TableCase {
    const char* text;
    const char* error;  // expected part of the message; nullptr when the table is good
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.text;
}

// Writes the case's text to a real file before each test and removes it afterwards, since
// loadSkinTable reads from a path.
class SkinTableFile : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from overwriting each
        // other's file.
        path_ =
            (std::filesystem::temp_directory_path() / ("vorbel_skins_" + std::to_string(getpid()) + ".json"))
                .string();
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the test reads it.
        std::ofstream(path_) << GetParam().text;
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST_P(SkinTableFile, LoadsOrNamesTheProblem) {
    std::vector<SkinEntry> rows;
    std::string error;
    bool ok = loadSkinTable(path_, rows, error);
    if (!GetParam().error) {
        ASSERT_TRUE(ok) << error;
        // The good table has two rows, and the second is checked because its values differ from
        // its neighbour's in image name and id.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].image, "skin_2");
        EXPECT_EQ(rows[1].type, 2);
        EXPECT_NEAR(rows[1].tail.g * 255, 233, 0.01);
        return;
    }
    EXPECT_FALSE(ok);
    // A message must both describe the problem and name the file; either part alone fails.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_NE(error.find(path_), std::string::npos) << "the message names the file: " << error;
}

// `id` is turned into text, while `image` and `color` must be string literals, as they are joined
// to the pieces around them. The tail colour is the same in every row, and its middle part is the
// 233 checked above.
#define ROW(id, image, color) \
    "{\"id\":" #id ",\"image\":\"" image "\",\"type\":2,\"tailColor\":\"1#233#3\",\"color\":\"" color "\"}"
// Entries are counted from 1 and an id must equal its position, so a lone row with id 2 is refused
// at entry 1. The two-row failure shows that the number in the message follows the bad row.
INSTANTIATE_TEST_SUITE_P(
    Tables, SkinTableFile,
    ::testing::Values(TableCase{"[" ROW(1, "skin_1", "1#2#3") "," ROW(2, "skin_2", "4#5#6") "]", nullptr},
                      TableCase{"{\"id\":1}", "not a JSON array"}, TableCase{"[1,", "not a JSON array"},
                      TableCase{"[]", "no entries"},
                      TableCase{"[" ROW(2, "skin_2", "1#2#3") "]", "entry 1: id must be 1"},
                      TableCase{"[" ROW(1, "skin_1", "1#2#3") "," ROW(2, "", "1#2#3") "]",
                                "entry 2: missing image"},
                      TableCase{"[" ROW(1, "skin_1", "1#2") "]", "entry 1: color and tailColor"},
                      TableCase{"[3]", "entry 1 is not an object"}));
#undef ROW

}  // namespace
}  // namespace artgen
