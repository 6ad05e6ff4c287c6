/*
 * Gives data tests an isolated run: DataTest points the engine's data folder at a fresh temporary
 * one, reopens both stores there and installs a clock that follows now_. EventRecorder listens
 * from its construction to its destruction, so it is created after setup and before the action
 * whose events it should see.
 */
#pragma once
// A fresh engine, an empty data folder of its own and a game clock the test sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tests/TestSupport.h"
#include "game/core/GameClock.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/ClockPort.h"

// A wall clock that stands where the test puts it.
class FixedClock : public vorbel::ClockPort {
public:
    // Holds a reference, not a copy, so an assignment to the referenced variable shows in the next
    // NowMs. That variable must outlive the clock.
    explicit FixedClock(const int64_t& now) : now_(now) {}
    int64_t NowMs() override { return now_; }

private:
    const int64_t& now_;
};

class DataTest : public EngineTest {
protected:
    static constexpr int64_t kStartMs = 1'700'000'000'000;

    // The data folder is set before the stores are reopened so that they open inside it. Process
    // id plus counter keep parallel processes and successive tests apart; remove_all clears what
    // an earlier process with the same id left.
    void SetUp() override {
        EngineTest::SetUp();
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("vorbel-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetDataDir(dir_.string());
        engine::KeyValueStore::ReopenDefault();
        engine::CredentialStore::ReopenDefault();
        now_ = kStartMs;
        vorbel::Service<vorbel::ClockPort>::Install(&clock_);
    }
    // The clock is uninstalled while clock_ still exists, and the folder is deleted only after
    // both stores were reopened.
    void TearDown() override {
        EngineTest::TearDown();
        vorbel::Service<vorbel::ClockPort>::Uninstall();
        engine::KeyValueStore::ReopenDefault();
        engine::CredentialStore::ReopenDefault();
        std::filesystem::remove_all(dir_);
    }

    engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }

    std::filesystem::path dir_;
    int64_t now_ = kStartMs;
    FixedClock clock_{now_};
};

// Records the events of the given names, with the payload seen at dispatch time.
class EventRecorder {
public:
    struct Seen {
        std::string name;
        bool hasData = false;
        int diamonds = 0;
        int delta = 0;
    };

    explicit EventRecorder(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& n : names_) vorbel::TTEventDispatcher::Instance().AddEventListener(n, Selector());
    }
    ~EventRecorder() {
        // Without a living dispatcher there is nothing to unregister from.
        if (!vorbel::TTEventDispatcher::HasInstance()) return;
        for (const auto& n : names_) vorbel::TTEventDispatcher::Instance().RemoveEventListener(n, Selector());
    }
    // Copies the numbers out during dispatch instead of keeping the data pointer. Without a
    // DiamondsUpdate payload both stay 0.
    void OnEvent(vorbel::TTEvent& e) {
        Seen s{e.eventType, e.data != nullptr};
        if (auto* d = dynamic_cast<vorbel::DiamondsUpdate*>(e.data)) {
            s.diamonds = d->diamonds;
            s.delta = d->delta;
        }
        seen.push_back(s);
    }
    std::vector<Seen> seen;

private:
    // Builds a new selector on each call, so removal depends on the dispatcher treating two
    // selectors for the same object and method as equal.
    vorbel::TTListenerSelector Selector() {
        return vorbel::TTListenerSelector(this, &EventRecorder::OnEvent);
    }
    std::vector<std::string> names_;
};
