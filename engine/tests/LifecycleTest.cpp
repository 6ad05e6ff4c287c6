/*
 * Pins down which component callbacks run, in what order, and how destruction behaves while
 * callbacks are running. Small components append their id and the callback's name to one shared
 * list. The tests drive the engine by stepping frames and compare that list with the expected
 * sequence, clearing it first where setup calls would get in the way. Ref handles show whether a
 * node is gone, since they turn null when it dies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Shared by all components here and emptied in SetUp, so one test's calls do not leak into the
// next.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    // Read at the time of each call. On an active node Awake and OnEnable run inside AddComponent,
    // before a test can assign another id, so those two are logged under "r".
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update(float) override { g_calls.push_back(id + ".Update"); }
    void FixedUpdate(float) override { g_calls.push_back(id + ".FixedUpdate"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class SelfDestroyer : public Component {
public:
    int updates = 0;
    void Update(float) override {
        // Asks for destruction once, on the first update, while the engine is still going through
        // its components.
        if (++updates == 1) Node::Destroy(node());
    }
};

// Destroys another node at once from its own OnDestroy.
class Chain : public Component {
public:
    // Must be set before the owner is destroyed, as OnDestroy passes it on unchecked.
    Node* victim = nullptr;
    void OnDestroy() override {
        g_calls.push_back("chain.OnDestroy");
        Node::DestroyImmediate(victim);
    }
};

}  // namespace

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so anything logged during its setup is cleared as well.
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, OrderOfCallbacks) {
    Node* n = Node::Create("N");
    n->AddComponent<Recorder>();
    // Both calls happen within AddComponent, before any frame has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    E().Step(1 / 60.0f);
    // Start waits for the first frame and comes ahead of that frame's fixed and normal updates.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update"}));
    g_calls.clear();
    Node::Destroy(n);
    EXPECT_TRUE(g_calls.empty());  // deferred to the end of the frame
    E().Step(1 / 60.0f);
    // The node still gets its full set of updates in the frame that removes it; OnDisable and
    // OnDestroy follow them.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveNodesWakeWhenActivated) {
    Node* parent = Node::Create("P");
    parent->SetActive(false);
    Node* child = Node::Create("C", parent);
    child->AddComponent<Recorder>();
    E().Step(1 / 60.0f);
    // The child is active itself, but its inactive parent holds back even Awake.
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Activating the parent wakes the child at once, without a frame step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
    g_calls.clear();
    // A node that never woke gets no OnDestroy.
    Node* sleeper = Node::Create("S", parent);
    sleeper->AddComponent<Recorder>()->id = "s";
    // The parent is inactive at this point, so the sleeper's component has never had Awake.
    Node::DestroyImmediate(sleeper);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyImmediateActsAtOnceAndRefsTurnNull) {
    Node* n = Node::Create("N");
    Node* child = Node::Create("Child", n);
    child->AddComponent<Recorder>()->id = "child";
    Ref<Node> ref = child;
    Node::DestroyImmediate(n);
    // The handle pointed to the child, so destroying the parent takes the subtree with it and
    // clears handles into it.
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_calls.back(), "child.OnDestroy");
}

TEST_F(LifecycleTest, ComponentMayDestroyItsNodeDuringUpdate) {
    Node* n = Node::Create("N");
    auto* d = n->AddComponent<SelfDestroyer>();
    Ref<Node> ref = n;
    (void)d;
    // The first frame makes the request; the remaining frames show that the loop carries on after
    // the node is gone.
    E().RunFrames(3);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    Node* n = Node::Create("N");
    n->AddComponent<Recorder>();
    // Gets Start out of the way with a zero-length frame before counting begins.
    E().Step(0);  // start
    g_calls.clear();
    // With time scaled to 0, frames still run but no fixed step becomes due.
    E().time().timeScale = 0;
    E().RunFrames(10);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 0);
    E().time().timeScale = 1;
    g_calls.clear();
    E().RunFrames(60);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 60);
    g_calls.clear();
    E().RunFrames(30, 1 / 30.0f);  // slow frames catch up with two steps each
    // 30 frames of 1/30 s make one second, which is 60 fixed steps of 1/60 s.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 60);
}

TEST_F(LifecycleTest, DestroyingNodesFromOnDestroyDuringATearDownIsSafe) {
    // A child destroys its sibling (inside the subtree being torn down) and its own
    // parent (the root of it); both requests wait for the tear-down to finish.
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* b = Node::Create("B", root);
    b->AddComponent<Recorder>()->id = "b";
    a->AddComponent<Chain>()->victim = b;
    // Tearing down the root reaches A, whose Chain asks for B; B's Chain in turn asks for the
    // root, which is already being destroyed.
    b->AddComponent<Chain>()->victim = root;
    Ref<Node> ref = root;
    Node::DestroyImmediate(root);
    // Gives requests that were put off a frame in which to finish.
    E().Step(1 / 60.0f);
    EXPECT_FALSE(ref);
    // B is condemned twice, by A and by the root's own tear-down, but must hear of it once.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.OnDestroy"), 1);
}

namespace {

class PauseListener : public Component {
public:
    std::string id;
    Node* victim = nullptr;  // destroyed at once when the pause comes
    void OnApplicationPause(bool paused) override {
        g_calls.push_back(id + (paused ? ".paused" : ".resumed"));
        if (victim) Node::DestroyImmediate(victim);
        // The pointer dangles after the destruction, and the resume call comes through here again,
        // so it is cleared.
        victim = nullptr;
    }
    void OnApplicationFocus(bool focused) override { g_calls.push_back(id + (focused ? ".focus" : ".blur")); }
    void OnApplicationQuit() override { g_calls.push_back(id + ".quit"); }
};

}  // namespace

TEST_F(LifecycleTest, TheApplicationsLifecycleReachesEveryLiveComponentOnly) {
    auto listen = [](const char* name) {
        auto* l = Node::Create(name)->AddComponent<PauseListener>();
        l->id = name;
        return l;
    };
    PauseListener* a = listen("a");
    PauseListener* kept = listen("kept");
    // A node kept across scene loads must still be reached.
    E().scenes().DontDestroyOnLoad(kept->node());
    // This listener is disabled and the next one sits on an inactive node; neither may appear in
    // the log.
    listen("off")->SetEnabled(false);
    listen("hidden")->node()->SetActive(false);
    PauseListener* gone = listen("gone");
    a->victim = gone->node();  // destroyed by an earlier listener before its turn
    g_calls.clear();
    E().ApplicationPause(true);
    E().ApplicationPause(false);
    E().ApplicationFocus(false);
    E().ApplicationQuit();
    // "gone" is absent even from the first round: "a" destroys it during the pause call, before
    // its turn.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.paused", "kept.paused", "a.resumed", "kept.resumed",
                                                 "a.blur", "kept.blur", "a.quit", "kept.quit"}));
}

namespace {

// Components that override some of the per-frame calls, in the ways a type can.
class LateOnly : public Component {
public:
    std::string id;
    void LateUpdate(float) override { g_calls.push_back(id + ".LateUpdate"); }
};
class UpdatingBase : public Component {
public:
    std::string id;
    void Update(float) override { g_calls.push_back(id + ".Update"); }
};
// Has no override of its own; the one it inherits must still be detected.
class InheritsUpdate : public UpdatingBase {};
class PrivateFixed : public Component {
public:
    std::string id;

private:
    // Being private does not stop a virtual override from being called, so it has to be detected
    // too.
    void FixedUpdate(float) override { g_calls.push_back(id + ".FixedUpdate"); }
};

// Checked at compile time: the mask has a bit for each per-frame call a type overrides, and plain
// Component gives 0.
static_assert(FrameHooksOverriddenBy<Component>() == 0);
static_assert(FrameHooksOverriddenBy<LateOnly>() == kLateUpdateHook);
static_assert(FrameHooksOverriddenBy<InheritsUpdate>() == kUpdateHook);
static_assert(FrameHooksOverriddenBy<PrivateFixed>() == kFixedUpdateHook);
// Recorder's other overrides, such as Awake and Start, add no bits.
static_assert(FrameHooksOverriddenBy<Recorder>() == (kFixedUpdateHook | kUpdateHook));

}  // namespace

// Only the overridden calls are made, and each in the order the components became live,
// also after one leaves and comes back, and for a component added without its type.
TEST_F(LifecycleTest, FrameCallsKeepTheirOrderAcrossTypes) {
    Node* n = Node::Create("N");
    n->AddComponent<LateOnly>()->id = "late";
    auto* inherits = n->AddComponent<InheritsUpdate>();
    inherits->id = "inherits";
    // Held as a plain Component, whose own mask is 0, so the calls must be found without the
    // static type.
    std::unique_ptr<Component> untyped = std::make_unique<Recorder>();
    static_cast<Recorder&>(*untyped).id = "untyped";
    n->AddComponent(std::move(untyped));
    auto* fixed = n->AddComponent<PrivateFixed>();
    fixed->id = "fixed";
    // Uses up the Start calls, so that the next frame logs per-frame calls alone.
    E().Step(1 / 60.0f);
    g_calls.clear();
    E().Step(1 / 60.0f);
    // Calls are grouped by stage, fixed, normal, then late; within a stage they follow the order
    // of adding.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"untyped.FixedUpdate", "fixed.FixedUpdate",
                                                 "inherits.Update", "untyped.Update", "late.LateUpdate"}));

    inherits->SetEnabled(false);
    // Leaving and coming back puts the component behind "untyped" among the updates.
    inherits->SetEnabled(true);
    g_calls.clear();
    E().Step(1 / 60.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"untyped.FixedUpdate", "fixed.FixedUpdate", "untyped.Update",
                                                 "inherits.Update", "late.LateUpdate"}));

    // Taking out one component must leave the order of the others as it was.
    fixed->SetEnabled(false);
    g_calls.clear();
    E().Step(1 / 60.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"untyped.FixedUpdate", "untyped.Update", "inherits.Update",
                                                 "late.LateUpdate"}));
}
