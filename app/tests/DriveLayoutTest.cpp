// `check-layout`'s rules on small scenes of their own: each case lays out a few nodes on
// the 720 x 1280 canvas and names the findings it must report (or none).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "app/DriveLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Each case runs through one path: SetUp loads a scene whose builder makes a fresh canvas, stores
// it in gCanvas and calls the case's build function, and the test body then compares
// LayoutFindings() with the case's expected parts. The helpers below hang nodes on gCanvas unless
// given a parent, so they work only from inside a build function, after the canvas is set. Node
// names matter, because findings quote them as paths such as Canvas/Panel/Corner.
Node* gCanvas = nullptr;

// A node of that size at that place (layout units from the canvas centre, y up).
Node* Place(const char* name, Node* parent, Vec2 pos, Vec2 size) {
    Node* n = Node::Create(name, parent ? parent : gCanvas);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(pos);
    return n;
}
Node* Label(const char* name, Node* parent, Vec2 pos, Vec2 size, const char* text, float fontSize = 32) {
    Node* n = Place(name, parent, pos, size);
    auto* t = n->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    return n;
}
Node* Picture(const char* name, Node* parent, Vec2 pos, Vec2 size, const char* sprite, bool sliced = false) {
    Node* n = Place(name, parent, pos, size);
    auto* image = n->AddComponent<Image>();
    image->SetSprite("UI", sprite);
    if (sliced) image->imageType = ImageType::Sliced;
    return n;
}
Node* Control(const char* name, Node* parent, Vec2 pos, Vec2 size) {
    Node* n = Picture(name, parent, pos, size, "button_green", true);
    n->AddComponent<Button>();
    return n;
}
// The two flags excuse different findings: the Badge case relies on overlaps, the Ribbon on
// overhangs.
void Mark(Node* n, bool overlaps, bool overhangs) {
    auto* mark = n->AddComponent<LayoutMark>();
    mark->overlaps = overlaps;
    mark->overhangs = overhangs;
}

// The list is compared by position and its length must match exactly, so an extra finding fails a
// case just as a lost one does.
struct Case {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> found;  // a part of each finding, in order; none: a clean frame
};

class DriveLayoutTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs once for the whole suite, so the cases share one folder. If mkdtemp fails, dataDir
    // stays empty and the teardown removes nothing.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/vorbel-layout-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        dataDir = made ? made : "";
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    void SetUp() override {
        // The data folder is chosen before Bootstrap, so the start-up already runs with the
        // temporary one.
        Paths::SetDataDir(dataDir);
        vorbel::app::Bootstrap();
        Engine& engine = Engine::Get();
        engine.Reset();
        // Registered again for each case, with GetParam() read while the scene loads. The canvas
        // must exist before build runs, since a null parent means gCanvas.
        engine.scenes().Register("LayoutTestScene", [](Scene&) {
            gCanvas = Node::Create("Canvas");
            gCanvas->SetSizeDelta({720, 1280});
            // Makes the canvas 7.2 x 12.8 in world units, while the expected findings stay in
            // layout units.
            gCanvas->SetLocalScale(0.01f);
            GetParam().build();
        });
        ASSERT_TRUE(engine.scenes().LoadSceneNow("LayoutTestScene"));
    }
    static inline std::string dataDir;
};

TEST_P(DriveLayoutTest, NamesWhatIsWrongAndOnlyThat) {
    const std::vector<std::string> found = vorbel::app::LayoutFindings();
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    // Must be fatal: the loop below indexes the expected list by the position of each finding. On
    // a mismatch the message lists them all.
    ASSERT_EQ(found.size(), GetParam().found.size()) << all;
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NE(found[i].find(GetParam().found[i]), std::string::npos) << found[i];
}

// Positions in findings are the top left corner, counted from the canvas's top left with y down. A
// 200x90 button at the centre is at 360 - 100 = 260 and 640 - 45 = 595.
const Case kCases[] = {
    {"clean",
     [] {
         Node* panel = Picture("Panel", nullptr, {0, 0}, {500, 400}, "panel", true);
         Label("Title", panel, {0, 120}, {400, 60}, "Settings");
         Node* ok = Control("Ok", panel, {0, -100}, {300, 90});
         Label("Label", ok, {0, 0}, {260, 90}, "OK");
     },
     {}},
    {"a text taller than its box",
     [] {
         Label("Tall", nullptr, {0, 0}, {400, 40}, "Two\nlines");
     },
     {"text Canvas/Tall \"Two\nlines\" does not fit its rectangle"}},
    {"two texts across each other",
     [] {
         Label("Left", nullptr, {0, 0}, {300, 60}, "Hello there");
         Label("Right", nullptr, {100, 10}, {300, 60}, "General");
     },
     {"text Canvas/Left \"Hello there\""}},
    {"a badge marked as overlapping",
     [] {
         // Same geometry as the case before, so the mark alone makes the difference.
         Label("Left", nullptr, {0, 0}, {300, 60}, "Hello there");
         Mark(Label("Badge", nullptr, {100, 10}, {300, 60}, "General"), true, false);
     },
     {}},
    {"a text over a button it is not part of",
     [] {
         Control("Button", nullptr, {0, 0}, {200, 90});
         Label("Caption", nullptr, {0, 40}, {300, 60}, "Caption");
     },
     {"button Canvas/Button (200x90 at 260,595) overlaps text Canvas/Caption \"Caption\""}},
    {"a button too small to touch",
     [] {
         Control("Tiny", nullptr, {0, 0}, {40, 40});
     },
     {"button Canvas/Tiny has a touch area of 40x40"}},
    {"a button past the canvas edge",
     [] {
         // The right edge is at 360 + 330 + 50 = 740, 20 past the canvas's 720.
         Control("Edge", nullptr, {330, 0}, {100, 100});
     },
     {"button Canvas/Edge (100x100 at 640,590) lies partly outside the canvas"}},
    {"a button past its panel, then one marked as overhanging",
     [] {
         Node* panel = Picture("Panel", nullptr, {0, 0}, {400, 300}, "panel", true);
         // Centred on the panel's top right corner, so 40 units stick out each way; its top is 640
         // - 150 - 40 = 450. Ribbon mirrors it on the left and goes unreported because of its
         // mark.
         Control("Corner", panel, {200, 150}, {80, 80});
         Mark(Control("Ribbon", panel, {-200, 150}, {80, 80}), false, true);
     },
     {"button Canvas/Panel/Corner (80x80 at 520,450) reaches past its panel Canvas/Panel"}},
    {"a label against the sides of its button",
     [] {
         // Label and button are both 120 wide, whereas the clean case leaves 20 on each side.
         Node* button = Control("Wide", nullptr, {0, 0}, {120, 90});
         Label("Label", button, {0, 0}, {120, 90}, "Approve", 28);
     },
     {"comes within 8 px of the sides of its button Canvas/Wide"}},
    {"a text partly under an opaque image drawn after it",
     [] {
         Label("Title", nullptr, {0, 0}, {300, 60}, "Level 60");
         // Spans x 30 to 150, over the right part of the title's box, which ends at 150.
         Picture("Counter", nullptr, {90, 0}, {120, 60}, "pill", true);
     },
     {"is partly covered by the image Canvas/Counter"}},
    {"a text hidden whole under an opaque image",
     [] {
         Label("Under", nullptr, {0, 0}, {300, 60}, "Hidden");
         Picture("Panel", nullptr, {0, 0}, {500, 400}, "panel", true);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DriveLayoutTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so two cases must not differ in punctuation
                             // alone. "a button too small to touch" becomes
                             // a_button_too_small_to_touch.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
