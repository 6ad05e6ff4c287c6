/*
 * Builds node trees from JSON templates and checks fields, node references, nested templates,
 * event handlers and the handling of bad input. The Grower component ties these together: its
 * delay starts a tween, and the end of the tween spawns a template and fires a signal at the
 * handlers named in the JSON. The fixture registers Grower and loads the templates before each
 * test. RunOnce condenses a whole run into one string, so two runs can be compared exactly.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"

using namespace engine;

namespace {

// A small behaviour: after `delay` seconds it grows its target with a tween and counts clicks.
class Grower : public Component {
public:
    float delay = 0;
    float growTo = 1;
    Node* target = nullptr;
    const Template* spawn = nullptr;
    Signal onDone;
    int clicks = 0;
    std::vector<std::string> log;

    void Start() override {
        // The delay belongs to this component's node and the growth to the target, so losing
        // either node stops the chain at that point.
        Tweens::DelayedCall(node(), delay, [this] {
            log.push_back("delay");
            Tweens::Scale(target, {growTo, growTo, 1}, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
                log.push_back("grown");
                // The spawned node becomes a child of this one, which raises the root's child
                // count from 1 to 2.
                if (spawn) spawn->Instantiate(node());
                onDone.Invoke();
            });
        });
    }
    void OnClick() { ++clicks; }
    void OnAdd(int n) { clicks += n; }
};

const char* kChild = R"({"name": "Dot", "size": [10, 10], "tag": "Dot"})";
// Both nodes carry a Grower. Body's waits 99 seconds, so within a two-second run its click count
// changes only through the root's onDone signal.
const char* kRoot = R"({
  // comments are allowed in templates
  "name": "Root",
  "size": [720, 1280],
  "components": [
    {"type": "Grower", "delay": 0.25, "growTo": 2, "target": "Body/Face", "spawn": "Test/Dot",
     "onDone": [{"target": ".", "handler": "OnClick"}, {"target": "Body", "handler": "OnAdd", "arg": 10}]}
  ],
  "children": [
    {"name": "Body", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPos": [-50, -50],
     "components": [{"type": "Grower", "delay": 99}],
     "children": [{"name": "Face", "pos": [1, 2, 3], "rot": 45, "scale": [1, 1, 1]},
                  {"template": "Test/Dot", "name": "NestedDot", "pos": [5, 5]}]}
  ]
})";

}  // namespace

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The names given here are the keys and handler names used in the JSON, so renaming one
        // means changing both.
        ComponentRegistry::Get()
            .Register<Grower>("Grower")
            .Field("delay", &Grower::delay)
            .Field("growTo", &Grower::growTo)
            .Field("target", &Grower::target)
            .Field("spawn", &Grower::spawn)
            .Field("onDone", &Grower::onDone)
            .Handler("OnClick", &Grower::OnClick)
            .Handler("OnAdd", &Grower::OnAdd);
        TemplateLibrary::Get().Clear();
        ASSERT_TRUE(TemplateLibrary::Get().AddFromText("Test/Dot", kChild));
        ASSERT_TRUE(TemplateLibrary::Get().AddFromText("Test/Root", kRoot));
    }

    // Runs the template for two seconds of 60 Hz frames and describes the outcome.
    std::string RunOnce() {
        // A full reset gives the second run the same starting state as the first.
        E().Reset();
        E().scenes().Register("Empty", [](Scene&) {});
        E().scenes().LoadSceneNow("Empty");
        Node* root = TemplateLibrary::Get().Load("Test/Root")->Instantiate();
        EXPECT_NE(root, nullptr);
        if (!root) return "";
        E().RunSeconds(2.0f);
        auto* g = root->GetComponent<Grower>();
        auto* bodyGrower = root->Find("Body")->GetComponent<Grower>();
        Node* face = root->Find("Body/Face");
        std::string out;
        for (auto& l : g->log) out += l + ",";
        // The growth tween ends at scale 2, OnClick adds 1 on the root, and OnAdd adds its
        // argument 10 on Body.
        out += std::to_string(face->localScale().x) + "," + std::to_string(g->clicks) + "," +
               std::to_string(bodyGrower->clicks) + "," + std::to_string(root->childCount());
        return out;
    }
};

TEST_F(TemplateTest, BuildsFieldsReferencesAndNestedTemplates) {
    Node* root = TemplateLibrary::Get().Load("Test/Root")->Instantiate();
    ASSERT_NE(root, nullptr);
    Node* body = root->Find("Body");
    ASSERT_NE(body, nullptr);
    auto* g = root->GetComponent<Grower>();
    EXPECT_FLOAT_EQ(g->delay, 0.25f);
    EXPECT_EQ(g->target, root->Find("Body/Face"));
    EXPECT_EQ(g->spawn, TemplateLibrary::Get().Load("Test/Dot"));
    // Body is anchored to the top right corner of a 720 by 1280 parent, measured from the centre:
    // 720 / 2 - 50 = 310 and 1280 / 2 - 50 = 590.
    EXPECT_EQ(body->localPosition(), Vec3(310, 590, 0));
    Node* face = root->Find("Body/Face");
    EXPECT_EQ(face->localPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(face->localRotation(), 45);
    Node* nested = root->Find("Body/NestedDot");
    ASSERT_NE(nested, nullptr);
    // The nested entry overrides the name and position, while tag and size still come from
    // Test/Dot.
    EXPECT_TRUE(nested->CompareTag("Dot"));
    EXPECT_EQ(nested->Size(), Vec2(10, 10));
}

TEST_F(TemplateTest, HeadlessRunIsTheSameEveryTime) {
    std::string first = RunOnce();
    // delay at 0.25 s, then 0.5 s of growth: both done within 2 s; handlers ran once each.
    EXPECT_EQ(first, "delay,grown,2.000000,1,10,2");  // Body and the spawned Dot
    EXPECT_EQ(RunOnce(), first);
}

TEST_F(TemplateTest, BadTemplatesAreLoggedNotFatal) {
    LogCapture log;
    struct Case {
        const char* text;
        // Tells whether a template is returned at all. Text that is not a JSON object gives null,
        // while bad content inside an object is logged and the rest is built.
        bool builds;
    } cases[] = {
        {"not json", false},
        {"[1, 2]", false},
        {R"({"components": [{"type": "NoSuchType"}]})", true},
        {R"({"components": [{"type": "Grower", "delay": "soon", "target": "Missing/Node"}]})", true},
        {R"({"children": [{"template": "Loop"}]})", true},
        {R"({"pos": "here", "children": 5, "components": {}})", true},
    };
    // Loop contains itself, so the case that uses it can end only through the depth limit.
    TemplateLibrary::Get().AddFromText("Loop", R"({"children": [{"template": "Loop"}]})");
    for (const auto& c : cases) {
        const Template* t = TemplateLibrary::Get().AddFromText("Case", c.text);
        EXPECT_EQ(t != nullptr, c.builds) << c.text;
        if (t) {
            EXPECT_NE(t->Instantiate(), nullptr) << c.text;
        }
    }
    EXPECT_TRUE(log.Contains("unknown component type NoSuchType"));
    EXPECT_TRUE(log.Contains("bad value for Grower.delay"));
    EXPECT_TRUE(log.Contains("nested too deep"));
    // Runs frames with the partly filled nodes alive, so a component that trips over a field that
    // could not be set shows up here.
    E().RunFrames(2);
}
