/*
 * Checks level content in both directions: the exact text written, floats that survive a round
 * trip, rounding, the hint limit, and what the parser forgives or refuses. Element and Level build
 * small JSON texts, so that a table case spells out just the part it is about. Refused texts are
 * parsed twice, with and without a reason string, because the two ways report differently.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {
namespace {

// Text as the editor writes it: start player first, then two placed elements.
const char kEditorText[] =
    R"({"elements":[)"
    R"({"id":0,"pos":[0.0,-200.0],"rotation":0.0,"scale":[1.0,1.0],"size":null,"rotationSpeed":0.0,)"
    R"("moveDirection":0,"moveDistance":0.0,"moveSpeed":0.0,"gravity":false},)"
    R"({"id":3,"pos":[120.5,-33.12],"rotation":359.99,"scale":[0.75,1.5],"size":[200.0,40.25],)"
    R"("rotationSpeed":45.5,"moveDirection":2,"moveDistance":150.0,"moveSpeed":80.0,"gravity":true},)"
    R"({"id":1,"pos":[-0.01,0.0],"rotation":12.345679,"scale":[1.0,1.0],"size":[64.0,64.0],)"
    R"("rotationSpeed":0.0,"moveDirection":0,"moveDistance":0.0,"moveSpeed":0.0,"gravity":true}],)"
    R"("hints":[{"x":0,"y":-200},{"x":-3,"y":17}]})";

// Parsing and writing gives back identical bytes only because the sample is already in the
// writer's form: compact, fields in declaration order, shortest floats. Adding or moving a field
// in WriteElement means changing this text and the one in the next test.
TEST(LevelContentText, EditorTextRoundTripsByteForByte) {
    auto data = ParseLevelContent(kEditorText);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->elements.size(), 3u);
    EXPECT_FALSE(data->elements[0].size);
    // The sample holds the raw number 2 here.
    EXPECT_EQ(data->elements[1].moveDirection, Direction::Up);
    EXPECT_FLOAT_EQ(data->elements[2].rotation, 12.345679f);
    EXPECT_EQ(WriteLevelContent(*data), kEditorText);
}

// Pins the text of untouched defaults, including the null written for a missing size and for
// missing hints.
TEST(LevelContentText, DefaultsAreWrittenInFieldOrder) {
    StorageData data;
    data.elements.resize(2);
    data.elements[1].id = 7;
    data.elements[1].size = ContentPair{10, 20};
    data.elements[1].gravity = true;  // a fresh palette element
    EXPECT_EQ(WriteLevelContent(data),
              R"({"elements":[)"
              R"({"id":0,"pos":[0.0,0.0],"rotation":0.0,"scale":[1.0,1.0],"size":null,"rotationSpeed":0.0,)"
              R"("moveDirection":0,"moveDistance":0.0,"moveSpeed":0.0,"gravity":false},)"
              R"({"id":7,"pos":[0.0,0.0],"rotation":0.0,"scale":[1.0,1.0],"size":[10.0,20.0],)"
              R"("rotationSpeed":0.0,"moveDirection":0,"moveDistance":0.0,"moveSpeed":0.0,"gravity":true}],)"
              R"("hints":null})");
}

TEST(LevelContentText, FloatsUseShortestDecimalWithAFraction) {
    struct Case {
        float value;
        const char* text;
    };
    // 1e-7f shows that no exponent is used, 16777216 is 2^24 and needs the added fraction, and
    // -0.0f keeps its sign.
    const Case cases[] = {
        {0.0f, "0.0"},
        {-200.0f, "-200.0"},
        {0.1f, "0.1"},
        {0.12f, "0.12"},
        {1e-7f, "0.0000001"},
        {16777216.0f, "16777216.0"},
        {12.345679f, "12.345679"},
        {-0.0f, "-0.0"},
        {359.99f, "359.99"},
        {1e6f, "1000000.0"},
        {123456.79f, "123456.79"},
    };
    for (const Case& c : cases) {
        StorageData data;
        // One element is enough here: the minimum of two is enforced by the parser, not by the
        // writer, and this text is never parsed.
        data.elements.resize(1);
        data.elements[0].rotation = c.value;
        const std::string text = WriteLevelContent(data);
        // The closing quote of the key keeps rotationSpeed from matching, and the trailing comma
        // pins the end of the number: without it, "0.1" would also be found in "0.12".
        EXPECT_NE(text.find(std::string("\"rotation\":") + c.text + ","), std::string::npos)
            << c.text << " in " << text;
    }
}

// Any float the reader accepts must come back bit for bit from what the writer wrote.
TEST(LevelContentText, WrittenFloatsReadBackExactly) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(12345);
    // Drawn as an exponent, so the values spread evenly over the magnitudes from 1e-6 to 1e6
    // instead of crowding near the top, and stay within what the reader accepts. Odd rounds are
    // negative.
    std::uniform_real_distribution<float> magnitude(-6.0f, 6.0f);
    StorageData data;
    data.elements.resize(2);
    for (int i = 0; i < 20000; ++i) {
        const float value = std::pow(10.0f, magnitude(rng)) * ((i & 1) ? -1.0f : 1.0f);
        data.elements[1].rotation = value;
        // nextafter gives the neighbouring float, which differs by the smallest possible step, so
        // a writer that printed one digit too few would be caught. Stepping towards zero also
        // keeps the value inside the reader's limit.
        data.elements[1].pos = {RoundToHundredths(value), std::nextafter(value, 0.0f)};
        auto back = ParseLevelContent(WriteLevelContent(data));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->elements[1], data.elements[1]) << value;
    }
}

TEST(LevelContentRounding, HundredthsTieToEvenInDoublePrecision) {
    EXPECT_EQ(RoundToHundredths(0.125f), 0.12f);
    EXPECT_EQ(RoundToHundredths(0.375f), 0.38f);
    EXPECT_EQ(RoundToHundredths(-0.125f), -0.12f);
    EXPECT_EQ(RoundToHundredths(2.675f), 2.67f);  // 2.675f is 2.67499995... in binary
    EXPECT_EQ(RoundToHundredths(-200.0f), -200.0f);
    EXPECT_EQ(RoundToHundredths(33.333f), 33.33f);
}

TEST(LevelContentHints, KeepsTheFirstHundredRecordedPoints) {
    std::vector<PointConfig> recorded(150);
    // Each point carries its own index, so the last one kept shows which end was cut: {99, -99}
    // means the first hundred stayed, while the last hundred would end in {149, -149}.
    for (int i = 0; i < 150; ++i) recorded[i] = {i, -i};
    StorageData data;
    SetHintLine(data, recorded);
    ASSERT_TRUE(data.hints);
    ASSERT_EQ(data.hints->size(), kMaxHintPoints);
    EXPECT_EQ(data.hints->back(), (PointConfig{99, -99}));
}

TEST(LevelContentParse, LenientWhereTheFormatAllows) {
    // Unknown keys ignored, missing keys default, integers accepted for floats,
    // a non-zero id on the start player kept as read.
    auto data = ParseLevelContent(
        R"({"extra":{"deep":[1,2]},"elements":[{"id":9,"pos":[1,2],"scale":[1,1],"junk":"x"},)"
        R"({"id":4,"pos":[3,4],"scale":[2,2],"size":null,"gravity":null}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->elements[0].id, 9);
    EXPECT_EQ(data->elements[1].pos, (ContentPair{3, 4}));
    // An explicit null counts as a missing field, so size stays none and gravity keeps its false.
    // The hints key is absent altogether and gives none, not an empty list.
    EXPECT_FALSE(data->elements[1].size);
    EXPECT_FALSE(data->elements[1].gravity);
    EXPECT_FALSE(data->hints);
}

// The smallest element the parser accepts. `fields` is pasted in after the scale, so when it is
// not empty it must begin with a comma.
std::string Element(const std::string& fields) {
    return R"({"id":1,"pos":[0,0],"scale":[1,1])" + fields + "}";
}

// `second` lands at index 1 behind a valid start player, which is why the expected reasons speak
// of elements[1]. `tail` follows the list inside the root object and also needs its own leading
// comma.
std::string Level(const std::string& second, const std::string& tail = "") {
    return R"({"elements":[)" + Element("") + "," + second + "]" + tail + "}";
}

TEST(LevelContentParse, AnotherWritersNumbersStillMakeALevel) {
    // Whole numbers written with a fraction, and directions this game does not name
    // (the element then moves nowhere), keep the level.
    struct Case {
        const char* name;
        std::string text;
        int32_t id;
        int32_t direction;
        std::vector<PointConfig> hints;
    };
    // -0.0 is stored as a float, equals its own truncation and becomes id 0. 2147483647 is the
    // largest value an int32_t holds, so it is the last direction that still reads.
    const Case cases[] = {
        {"whole floats",
         Level(R"({"id":2.0,"pos":[0,0],"scale":[1,1],"moveDirection":3.0})",
               R"(,"hints":[{"x":-4.0,"y":12.0}])"),
         2,
         3,
         {{-4, 12}}},
        {"negative zero", Level(R"({"id":-0.0,"pos":[0,0],"scale":[1,1]})"), 0, 0, {}},
        {"direction past Down", Level(Element(R"(,"moveDirection":4)")), 1, 4, {}},
        {"negative direction", Level(Element(R"(,"moveDirection":-1)")), 1, -1, {}},
        {"large direction", Level(Element(R"(,"moveDirection":2147483647)")), 1, 2147483647, {}},
    };
    for (const Case& c : cases) {
        std::string reason;
        auto data = ParseLevelContent(c.text, &reason);
        ASSERT_TRUE(data) << c.name << ": " << reason;
        EXPECT_EQ(data->elements[1].id, c.id) << c.name;
        EXPECT_EQ(static_cast<int32_t>(data->elements[1].moveDirection), c.direction) << c.name;
        // value_or lets the cases without hints list an empty vector, although the parser returns
        // none for them.
        EXPECT_EQ(data->hints.value_or(std::vector<PointConfig>{}), c.hints) << c.name;
        // Written back, the direction is kept as read.
        EXPECT_EQ(ParseLevelContent(WriteLevelContent(*data)), data) << c.name;
    }
}

TEST(LevelContentParse, HostileContentIsNoLevel) {
    std::string manyElements = R"({"elements":[)";
    // The <= makes one entry more than allowed, 257 elements here and 1001 points below. Empty
    // objects do as points, since the count is checked before any point is read.
    for (size_t i = 0; i <= kMaxContentElements; ++i) manyElements += (i ? "," : "") + Element("");
    manyElements += "]}";
    std::string manyHints = "[";
    for (size_t i = 0; i <= kMaxContentHintPoints; ++i) manyHints += i ? ",{}" : "{}";
    manyHints += "]";

    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // `reason` is a fragment that must occur in the message. 1e300 fits a double and fails the
    // reader's own bound, while 1e999 does not fit and is refused by the JSON parser. 4294967296
    // takes the unsigned path and 3e9 the float path to the same message. The deep nesting is
    // 200000 bytes, under the length limit, so it does get parsed and is refused for being an
    // array.
    const Case cases[] = {
        {"empty", "", "not JSON"},
        {"not json", "level please", "not JSON"},
        {"truncated", Level(Element("")).substr(0, 40), "not JSON"},
        {"array root", "[1,2]", "expected an object"},
        {"no elements", R"({"hints":[]})", "elements: null"},
        {"null elements", R"({"elements":null})", "elements: null"},
        {"elements object", R"({"elements":{}})", "elements: expected a list"},
        {"one element", R"({"elements":[)" + Element("") + "]}", "fewer than 2"},
        {"element not object", Level("5"), "elements[1]: expected an object"},
        {"missing pos", Level(R"({"id":1,"scale":[1,1]})"), "elements[1].pos: missing"},
        {"missing scale", Level(R"({"id":1,"pos":[1,1]})"), "elements[1].scale: missing"},
        {"short pos", Level(R"({"id":1,"pos":[1],"scale":[1,1]})"), "elements[1].pos: expected a list"},
        {"long scale", Level(R"({"id":1,"pos":[1,1],"scale":[1,1,1]})"), "elements[1].scale: expected"},
        {"string in pos", Level(R"({"id":1,"pos":["1",1],"scale":[1,1]})"), "pos[0]: expected a number"},
        {"short size", Level(Element(R"(,"size":[1])")), "elements[1].size: expected"},
        {"huge float", Level(Element(R"(,"rotation":1e300)")), "rotation: number out of range"},
        {"overflowing float", Level(Element(R"(,"moveSpeed":1e999)")), "not JSON"},
        {"huge coordinate", Level(R"({"id":1,"pos":[1e7,0],"scale":[1,1]})"), "pos[0]: number out of range"},
        {"huge id", Level(R"({"id":4294967296,"pos":[0,0],"scale":[1,1]})"), "id: integer out of range"},
        {"huge unsigned id", Level(R"({"id":18446744073709551615,"pos":[0,0],"scale":[1,1]})"),
         "out of range"},
        {"fractional id", Level(R"({"id":1.5,"pos":[0,0],"scale":[1,1]})"), "id: expected an integer"},
        {"string id", Level(R"({"id":"1","pos":[0,0],"scale":[1,1]})"), "id: expected an integer"},
        {"numeric gravity", Level(Element(R"(,"gravity":1)")), "gravity: expected true or false"},
        {"too many elements", manyElements, "elements: too many"},
        {"hints object", Level(Element(""), R"(,"hints":{})"), "hints: expected a list"},
        {"hint not object", Level(Element(""), R"(,"hints":[[1,2]])"), "hints[0]: expected an object"},
        {"hint float", Level(Element(""), R"(,"hints":[{"x":0.5}])"), "hints[0].x: expected an integer"},
        {"fractional direction", Level(Element(R"(,"moveDirection":2.5)")),
         "moveDirection: expected an integer"},
        {"huge whole float id", Level(R"({"id":3e9,"pos":[0,0],"scale":[1,1]})"), "id: integer out of range"},
        {"too many hints", Level(Element(""), ",\"hints\":" + manyHints), "hints: too many"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "expected an object"},
        {"oversized", std::string(kMaxContentTextBytes + 1, ' '), "text too long"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the log holds only what this case wrote. The order matters:
        // the call with a reason string must leave the log empty before the call without one adds
        // its line, and the reason from the first call is then the expected text of the second.
        engine::LogCapture log;
        std::string reason;
        EXPECT_FALSE(ParseLevelContent(c.text, &reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        EXPECT_TRUE(log.Text().empty()) << "the caller that asked for the reason reports it";
        EXPECT_FALSE(ParseLevelContent(c.text)) << c.name;
        EXPECT_EQ(log.Text(), "warning: Level content rejected: " + reason + "\n") << c.name;
    }
}

}  // namespace
}  // namespace vorbel
