/*
 * Builds and takes down the surroundings of a shell test, so that no stored value, host answer or
 * scene carries over from one test to the next. SetUp first points storage and assets at a
 * temporary folder, then registers components, installs the host and loads a scene, since the
 * later steps use what the earlier ones set up. TearDown resets the engine before it takes the
 * host and the folders away. Tests reach the scene through canvas, and the host through host.
 */
#pragma once
// A fresh engine with a "Canvas", a temporary data folder, the scripted host behind the
// host port, the silent audio back end, sound clips of known length ahead of the real
// assets, and counters of the dialog events.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/i18n/Localization.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Tween.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameSettings.h"
#include "game/core/TTEventDispatcher.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/HostService.h"
#include "game/platform/ScriptedHost.h"
#include "game/shell/RegisterShell.h"

namespace shelltest {

// A 16-bit mono WAV of the given length.
inline void WriteWav(const std::string& path, float seconds) {
    // Two bytes for each frame: 0.25 s at 8000 Hz gives 2000 frames and 4000 bytes.
    const uint32_t rate = 8000, frames = uint32_t(seconds * rate), bytes = frames * 2;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream o(path, std::ios::binary);
    // Copies the number's bytes as they lie in memory, which fits the little-endian WAV format on
    // a little-endian machine.
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, so a 44-byte header counts as 36.
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM; the next field is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(bytes);
    std::vector<char> silence(bytes, 0);
    o.write(silence.data(), bytes);
}

}  // namespace shelltest

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorbel::UseGameEngineSettings();
        // Must be a writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/vorbel-shell-XXXXXX";
        tempDir = ::mkdtemp(pattern);
        engine::Paths::SetDataDir(tempDir + "/data");
        // Reopened only after the data folder has changed, so the store starts out empty in the
        // new folder.
        engine::KeyValueStore::ReopenDefault();
        savedRoots = engine::Paths::AssetRoots();
        std::vector<std::string> roots{tempDir + "/assets"};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        // Goes last, so it is searched only for what the other roots lack.
        roots.push_back(VORBEL_SOURCE_ASSETS);
        engine::Paths::SetAssetRoots(roots);
        shelltest::WriteWav(tempDir + "/assets/Vorbel/Sounds/button.wav", 0.25f);
        shelltest::WriteWav(tempDir + "/assets/Vorbel/Sounds/theme.wav", 1.0f);
        engine::AudioSystem::Get().UseNullBackend();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        vorbel::RegisterShellComponents();
        // Tests compare template texts such as "OK" and "Notice", so the language has to be fixed.
        engine::Localization::Get().SetLanguage("en");
        host = std::make_shared<vorbel::ScriptedHost>();
        vorbel::AndroidUtils::UseHost(host);
        vorbel::Service<vorbel::HostPort>::Install(&vorbel::HostService::Get());

        auto& e = engine::Engine::Get();
        e.Reset();
        e.scenes().Register("Shell", [](engine::Scene& s) {
            auto canvas = std::make_unique<engine::Node>("Canvas");
            canvas->SetSizeDelta({720, 1280});
            canvas->SetLocalScale(0.01f);
            s.AddRoot(std::move(canvas));
        });
        e.scenes().LoadSceneNow("Shell");
        // Owned by the scene. A test that loads another scene must look it up again before it uses
        // Dialog.
        canvas = e.scenes().FindNode("Canvas");
        auto& bus = vorbel::TTEventDispatcher::Instance();
        bus.AddEventListener("DialogPoped",
                             vorbel::TTListenerSelector(this, &poped, [this](vorbel::TTEvent&) { ++poped; }));
        bus.AddEventListener("DialogClosed", vorbel::TTListenerSelector(
                                                 this, &closed, [this](vorbel::TTEvent&) { ++closed; }));
    }
    void TearDown() override {
        // Components destroyed here may still call the host, so it is uninstalled only after the
        // reset and after the queued tasks are drained.
        engine::Engine::Get().Reset();
        engine::TaskQueue::Main().Drain();
        vorbel::Service<vorbel::HostPort>::Uninstall();
        vorbel::AndroidUtils::UseHost(nullptr);
        engine::Paths::SetAssetRoots(savedRoots);
        std::filesystem::remove_all(tempDir);
    }
    // The canvas owns the new node; it is not open as a dialog until Popup is called.
    engine::Node* Dialog(const std::string& name) { return engine::Node::Create(name, canvas); }

    std::string tempDir;
    std::vector<std::string> savedRoots;
    std::shared_ptr<vorbel::ScriptedHost> host;
    engine::Node* canvas = nullptr;
    int poped = 0;
    int closed = 0;
};
