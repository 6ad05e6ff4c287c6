/*
 * Gives each host test its own data folder, key-value store and empty scene, and takes them down
 * again. Record installs handlers that append to received, which tests read after the callbacks
 * have been delivered.
 */
#pragma once
// A fresh engine, a temporary data folder and a receiver that records every callback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/storage/KeyValueStore.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a string pointer, because mkdtemp replaces the X characters in
        // place.
        char pattern[] = "/tmp/vorbel-host-XXXXXX";
        dataDir = ::mkdtemp(pattern);
        engine::Paths::SetDataDir(dataDir);
        engine::Paths::SetCacheDir(dataDir + "/cache");
        // Reopened after the folder changes; otherwise the store would still be the one opened for
        // the earlier folder.
        engine::KeyValueStore::ReopenDefault();
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Empty");
        vorbel::NativeCallBack::Ensure();
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        // Tasks still queued run now, while the fixture and its handlers exist, and not during the
        // next test. The handlers hold this, so they are cleared afterwards.
        engine::TaskQueue::Main().Drain();
        vorbel::NativeCallBack::ClearHandlers();
        vorbel::AndroidUtils::UseHost(nullptr);
        std::filesystem::remove_all(dataDir);
    }
    // Records "method:arg" for each named callback.
    void Record(std::initializer_list<const char*> methods) {
        for (const char* m : methods) {
            std::string method = m;
            vorbel::NativeCallBack::SetHandler(method, [this, method](const std::string& arg) {
                received.push_back(arg.empty() ? method : method + ":" + arg);
            });
        }
    }
    std::string dataDir;
    std::vector<std::string> received;
};
