/*
 * Exercises the event dispatcher through its shared instance: call order, selector equality,
 * changes made during a dispatch, duplicates and bulk removal. Small listeners append their id to
 * one global list, and most tests compare that list with the expected order. The fixture resets
 * the engine and empties the list before a test, because the expected counts assume that nobody is
 * registered yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/TTEventDispatcher.h"

using namespace vorbel;

namespace {

std::vector<std::string> g_calls;

// Selectors are built from a listener's address, so it has to stay in place while registered. bus
// must be set before toAdd or removeSelf is used.
struct Listener {
    std::string id;
    TTEventDispatcher* bus = nullptr;
    Listener* toAdd = nullptr;  // registered by this listener while it is called
    bool removeSelf = false;

    // The id is recorded before the listener list changes, so a listener that removes itself still
    // shows up for that call. Removal builds a fresh selector, which matches because selectors
    // compare by owner and operation.
    void OnEvent(TTEvent& e) {
        g_calls.push_back(id);
        if (toAdd) bus->AddEventListener(e.eventType, TTListenerSelector(toAdd, &Listener::OnEvent));
        if (removeSelf) bus->RemoveEventListener(e.eventType, TTListenerSelector(this, &Listener::OnEvent));
    }
    // A second operation on the same owner, so the equality test can vary the method while the
    // owner stays the same.
    void Other(TTEvent&) { g_calls.push_back(id + ".other"); }
};

}  // namespace

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        g_calls.clear();
        // Looked up after the reset, so the listeners and the test work on the same dispatcher.
        bus = &TTEventDispatcher::Instance();
        a.bus = b.bus = c.bus = bus;
    }
    // Runs while the fixture's listeners still exist, since gtest destroys the fixture after
    // TearDown.
    void TearDown() override { engine::Engine::Get().Reset(); }
    TTListenerSelector Sel(Listener& l) { return TTListenerSelector(&l, &Listener::OnEvent); }

    TTEventDispatcher* bus = nullptr;
    Listener a{"A"}, b{"B"}, c{"C"};
};

TEST_F(EventBusTest, LastRegisteredIsCalledFirst) {
    for (Listener* l : {&a, &b, &c}) bus->AddEventListener("UpdateSkin", Sel(*l));
    // The result is the number of listeners called: 3 here, and 0 for a name nobody listens to.
    EXPECT_EQ(bus->DispatchEvent("UpdateSkin"), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(bus->DispatchEvent("Nobody"), 0);
}

TEST_F(EventBusTest, SelectorsAreEqualByOwnerAndOperation) {
    EXPECT_TRUE(Sel(a) == Sel(a));
    EXPECT_FALSE(Sel(a) == Sel(b));
    EXPECT_FALSE(Sel(a) == TTListenerSelector(&a, &Listener::Other));
    // An empty event name is refused on registration.
    EXPECT_FALSE(bus->AddEventListener("", Sel(a)));
    EXPECT_FALSE(bus->HasEventListener("NeverRegistered", Sel(a)));
}

TEST_F(EventBusTest, ListenerAddedDuringDispatchWaitsForTheNext) {
    a.toAdd = &b;
    bus->AddEventListener("E", Sel(a));
    EXPECT_EQ(bus->DispatchEvent("E"), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
    // Without this, the second dispatch would register B once more.
    a.toAdd = nullptr;
    g_calls.clear();
    EXPECT_EQ(bus->DispatchEvent("E"), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "A"}));
}

// B sits in the middle of the order C, B, A. Removing itself there must not make the dispatch skip
// A, so the first count stays 3 and drops to 2 only on the next dispatch.
TEST_F(EventBusTest, ListenerMayRemoveItselfWhileCalled) {
    for (Listener* l : {&a, &b, &c}) bus->AddEventListener("E", Sel(*l));
    b.removeSelf = true;
    EXPECT_EQ(bus->DispatchEvent("E"), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C", "B", "A"}));
    g_calls.clear();
    EXPECT_EQ(bus->DispatchEvent("E"), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C", "A"}));
}

// A duplicate is accepted with a warning and called twice. One removal takes out the earlier A:
// the registrations A, B, A become B, A, which are called as A, B. Had the later one gone, the
// order would be B, A.
TEST_F(EventBusTest, DuplicateRegistrationWarnsAndNeedsTwoRemovals) {
    engine::LogCapture log;
    bus->AddEventListener("UpdateItem", Sel(a));
    bus->AddEventListener("UpdateItem", Sel(b));
    bus->AddEventListener("UpdateItem", Sel(a));
    EXPECT_TRUE(log.Contains("重复监听！type=UpdateItem"));
    EXPECT_EQ(bus->DispatchEvent("UpdateItem"), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(bus->RemoveEventListener("UpdateItem", Sel(a)));  // removes the earlier one
    g_calls.clear();
    bus->DispatchEvent("UpdateItem");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(bus->HasEventListener("UpdateItem", Sel(a)));
    EXPECT_TRUE(bus->RemoveEventListener("UpdateItem", Sel(a)));
    EXPECT_FALSE(bus->HasEventListener("UpdateItem", Sel(a)));
    EXPECT_FALSE(bus->RemoveEventListener("UpdateItem", Sel(a)));
}

TEST_F(EventBusTest, RemoveAllRules) {
    bus->AddEventListener("UpdateSkin", Sel(a));
    bus->AddEventListener("UpdateDiamonds", Sel(a));
    bus->AddEventListener("UpdateDiamonds", Sel(b));
    // For a single name the result is false even though its listeners were removed; an empty name
    // clears the whole map and returns true.
    EXPECT_FALSE(bus->RemoveAllEventListeners("UpdateSkin"));
    EXPECT_EQ(bus->DispatchEvent("UpdateSkin"), 0);
    EXPECT_EQ(bus->m_dictListeners.count("UpdateSkin"), 1u);  // the name stays, empty
    EXPECT_FALSE(bus->RemoveAllEventListeners("NeverSeen"));

    engine::LogCapture log;
    bus->RemoveAllEventListenersWithTarget(&a);
    EXPECT_TRUE(log.Contains("removeAllEventListenersWithTarget by "));
    // A was removed by its address under whatever name it was registered, so B alone is left.
    EXPECT_EQ(bus->DispatchEvent("UpdateDiamonds"), 1);

    EXPECT_TRUE(bus->RemoveAllEventListeners(""));
    EXPECT_TRUE(bus->m_dictListeners.empty());
}

TEST_F(EventBusTest, PayloadReachesListeners) {
    int seen = 0;
    TTListenerSelector sel(this, &seen, [&](TTEvent& e) {
        if (auto* d = dynamic_cast<DiamondsUpdate*>(e.data)) seen = d->diamonds - d->delta;
    });
    bus->AddEventListener("UpdateDiamonds", sel);
    // The payload is passed by pointer and read during the dispatch, so a local is enough. The
    // listener computes 120 - 20 = 100.
    DiamondsUpdate payload(120, 20);
    bus->DispatchEvent("UpdateDiamonds", &payload);
    EXPECT_EQ(seen, 100);
    TTSimpleEventData s(std::string("x"));
    EXPECT_EQ(s.intVal, 0);
    EXPECT_EQ(s.strVal, "x");
}
