/*
 * Checks that a node singleton is created once, survives a scene change, and gives way to an
 * instance already placed in a scene. Both tests share the one engine, so each resets it and
 * registers its own scenes before touching CounterMan.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/NodeSingleton.h"

using namespace vorbel;

namespace {
class CounterMan : public NodeSingleton<CounterMan> {
public:
    int inits = 0;
    void SingletonInit() override { ++inits; }
};
}  // namespace

TEST(SingletonTest, OneInstanceAcrossSceneChanges) {
    auto& engine = engine::Engine::Get();
    engine.Reset();
    engine.scenes().Register("One", [](engine::Scene&) {});
    engine.scenes().Register("Two", [](engine::Scene&) {});
    engine.scenes().LoadSceneNow("One");
    CounterMan* first = &CounterMan::Instance();
    EXPECT_EQ(first, &CounterMan::Instance());
    // The frames that follow give the scene change time to happen before the instance is compared
    // again.
    engine.scenes().LoadScene("Two");
    engine.RunFrames(2);
    EXPECT_EQ(first, &CounterMan::Instance());
    // Three Instance() calls and a scene change must add up to a single initialisation.
    EXPECT_EQ(first->inits, 1);
    // A manager's node is named after its type as written, and kept out of listings.
    EXPECT_EQ(first->node()->name(), "Singleton:CounterMan");
    EXPECT_TRUE(first->node()->hiddenInHierarchy());
}

TEST(SingletonTest, NewcomerIsDestroyedAndExistingInstanceIsFound) {
    auto& engine = engine::Engine::Get();
    engine.Reset();
    engine.scenes().Register("One", [](engine::Scene&) {});
    engine.scenes().LoadSceneNow("One");
    // An instance placed in a scene by hand is the one Instance() takes.
    engine::Node* placed = engine::Node::Create("Placed");
    CounterMan* own = placed->AddComponent<CounterMan>();
    EXPECT_EQ(&CounterMan::Instance(), own);
    // Held by Ref, not by a raw pointer, so that the node's destruction can be tested without
    // touching freed memory.
    engine::Ref<engine::Node> second = engine::Node::Create("Second");
    second->AddComponent<CounterMan>();
    engine.RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(&CounterMan::Instance(), own);
    engine.Reset();
}
