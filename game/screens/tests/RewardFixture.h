#pragma once
// The reward screens' common ground: the real play scene's templates, the real ads and
// reward managers over a scripted host that has a video ready, and the game's services
// behind their ports. A video asked of the host is answered by the host's callbacks.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AdsManager.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/tests/ScreenServices.h"
#include "game/shell/DialogManager.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {

// A level of one balloon above the ball, as built-in level 1.
inline const char* kRewardFixtureLevel =
    R"({"name":"Level","components":[{"type":"VorbelLevelComponent"}],"children":[
    {"template":"Prefabs/LevelItems/StartPlayer","pos":[0,-300]},
    {"template":"Prefabs/LevelItems/Balloon","pos":[0,100]}]})";

class RewardFixture : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterProgressionDialogs();
        previousHost = AndroidUtils::InstalledHost();
        AndroidUtils::UseHost(host);
        host->SetIntAnswer("isRewardVideoReady", 1);
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
        engine::TemplateLibrary::Get().AddFromText("Prefabs/Levels/Level 1", kRewardFixtureLevel);
        engine::EventSystem::Ensure();
        NativeCallBack::Ensure();
        AdsManager::Instance().Init(50);
        StoreMan::Instance().Init();
    }
    void TearDown() override {
        DataTest::TearDown();
        engine::TaskQueue::Main().Drain();
        NativeCallBack::ClearHandlers();
        AndroidUtils::UseHost(previousHost);
        engine::TemplateLibrary::Get().Clear();
    }

    void LoadPlayScene() {
        GameMan::Instance().currentLevel = 1;
        ASSERT_TRUE(E().scenes().LoadSceneNow("Vorbel_GameScene"));
        Frames(2);
        ASSERT_TRUE(VorbelGameScene::Instance);
    }
    void Frames(int n) { E().RunFrames(n, 1.0f / 60.0f); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The host plays the video asked for and closes it; the answer comes 0.5 s later.
    void HostPlaysVideo(bool toTheEnd) {
        ASSERT_GT(host->CountOf("showRewardVideoAd"), videosSeen) << "no video was asked of the host";
        videosSeen = host->CountOf("showRewardVideoAd");
        host->Fire("onShowVideoAdBegin");
        host->Fire("onVideoAdFinished", toTheEnd ? R"({"isSkipped":false})" : R"({"isSkipped":true})");
        host->Fire("onShowVideoAdEnd");
        Seconds(0.6f);
    }
    template <class T>
    T* TopDialog() {
        auto& stack = DialogManager::Instance().dialogStack;
        engine::Node* top = stack.empty() ? nullptr : stack.back().get();
        return top ? top->GetComponent<T>() : nullptr;
    }
    PlayerMan& pm() { return PlayerMan::Instance(); }

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    std::shared_ptr<HostBridge> previousHost;
    ScreenServices services;
    ScopedService<AdsPort> ads{+[]() -> AdsPort& { return AdsManager::Instance(); }};
    int videosSeen = 0;
};

}  // namespace vorbel
