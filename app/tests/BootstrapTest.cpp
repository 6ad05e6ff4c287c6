// The services the start-up connects: the host's receiver node, and the profile's sound
// and vibration reaching the audio player (a diamond reward plays "add_diamonds" and
// vibrates once); the first scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/Bootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/HostService.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/ScriptedHost.h"
#include "game/shell/AudioPlayer.h"

namespace {

class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::string profileDir = [] {
            char pattern[] = "/tmp/vorbel-bootstrap-XXXXXX";
            const char* dir = mkdtemp(pattern);
            return std::string(dir ? dir : "");
        }();
        engine::Paths::SetDataDir(profileDir);
        engine::KeyValueStore::ReopenDefault();
        vorbel::app::Bootstrap();
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Empty");
        vorbel::AndroidUtils::UseHost(host);
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        vorbel::AndroidUtils::UseHost(nullptr);
    }
    std::shared_ptr<vorbel::ScriptedHost> host = std::make_shared<vorbel::ScriptedHost>();
};

}  // namespace

TEST_F(BootstrapTest, ConnectsTheHostReceiverAndTheProfileToAudio) {
    ASSERT_EQ(vorbel::NativeCallBack::Find(), nullptr);
    vorbel::app::ConnectServices();
    EXPECT_NE(vorbel::NativeCallBack::Find(), nullptr);

    vorbel::AudioPlayer& audio = vorbel::AudioPlayer::Instance();
    audio.SetEffectOn(true);
    audio.SetVibrateOn(true);
    vorbel::PlayerMan& player = vorbel::PlayerMan::Instance();
    player.InitData();
    player.AddDiamonds(10, "test", "test", 0, true);
    EXPECT_TRUE(audio.IsPlayingEffect("add_diamonds"));
    EXPECT_EQ(host->CountOf("vibrateShort"), 1);
}

// The host's sign-in answer comes back through the receiver to whoever asked last.
TEST_F(BootstrapTest, TheHostsSignInAnswerReachesTheLastAsker) {
    vorbel::app::ConnectServices();
    std::string first, second;
    vorbel::HostService::Get().SocialSignIn([&](const std::string& a) { first = a; });
    vorbel::HostService::Get().SocialSignIn([&](const std::string& a) { second = a; });
    EXPECT_EQ(host->CountOf("facebookLogin"), 2);
    host->Fire("onFacebookLoginResponse", R"({"success":true})");
    engine::Engine::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, R"({"success":true})");
}

// A player who has won every built-in level starts in the challenge lobby.
