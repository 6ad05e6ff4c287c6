#pragma once
// GameMan against a profile and small configuration tables of the test's own, with
// every hook recorded.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/progression/GameMan.h"

class ProgressionTest : public DataTest {
protected:
    struct Tracked {
        std::string name;
        vorbel::GameMan::EventParams params;
        bool ignorePrefix;
    };

    void SetUp() override {
        DataTest::SetUp();
        std::filesystem::create_directories(dir_ / "assets/Vorbel/Config");
        std::string levels = "[";
        for (int i = 1; i <= 10; ++i)
            levels += (i > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(i) + "}";
        Write("LevelConfigs", levels + "]");
        Write("SkinConfigs",
              "[{\"id\":1,\"type\":1,\"color\":\"1#2#3\"},{\"id\":2,\"type\":1},{\"id\":3,\"type\":2},{"
              "\"id\":4,\"type\":1}]");
        Write("Skin2Configs",
              "[{\"id\":1,\"type\":1,\"color\":\"77#112#250\"},{\"id\":2,\"type\":1,\"color\":\"240#0#0\"},"
              "{\"id\":3,\"type\":1}]");
        Write("Skin3Configs", "[{\"id\":1,\"type\":1}]");
        Write("DailyBonusConfigs",
              "[{\"id\":1,\"type\":1,\"count\":20},{\"id\":2,\"type\":17,\"count\":1},"
              "{\"id\":3,\"type\":1,\"count\":50}]");
        Write("ElementConfigs", "[]");
        Write("ServerConfigs", "{}");
        engine::Paths::SetAssetRoots({(dir_ / "assets").string()});
        vorbel::ConfigMan::Instance().Reload();
        engine::Localization::Get().AddEntry("all_completed", "All done!");
        vorbel::PlayerMan::Instance().InitData();

        auto& h = gm().hooks;
        h.trackEvent = [this](const std::string& n, const vorbel::GameMan::EventParams& p, bool ignore) {
            tracked.push_back({n, p, ignore});
        };
        h.playingChallenge = [this] { return challenge; };
        h.challengeEnterNextLevel = [this] { ++challengeNext; };
        h.addLevelWinCount = [this](int32_t id) { winCounts.push_back(id); };
        h.loadScene = [this](const std::string& s) { scenes.push_back(s); };
        h.showNotice = [this](const std::string& text, std::function<void()> ok) {
            notices.push_back(text);
            noticeOk = std::move(ok);
        };
    }
    void TearDown() override {
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        DataTest::TearDown();
    }
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(dir_ / "assets/Vorbel/Config" / (table + ".json")) << text;
    }

    vorbel::GameMan& gm() { return vorbel::GameMan::Instance(); }
    vorbel::PlayerMan& pm() { return vorbel::PlayerMan::Instance(); }
    void Play(int32_t levelId) { gm().SetLevelConfig({levelId, {}}); }

    bool challenge = false;
    int challengeNext = 0;
    std::vector<Tracked> tracked;
    std::vector<int32_t> winCounts;
    std::vector<std::string> scenes;
    std::vector<std::string> notices;
    std::function<void()> noticeOk;
};
