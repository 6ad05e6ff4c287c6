#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// Every test starts from an empty engine with an empty active scene.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Empty");
    }
    void TearDown() override { engine::Engine::Get().Reset(); }
    engine::Engine& E() { return engine::Engine::Get(); }
};
