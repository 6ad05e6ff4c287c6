#pragma once
// A play scene built from the real scene and prefab templates, with a test level, fakes
// of the rest of the game's services and helpers that inject touches frame by frame.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandInServices.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/NotAvailable.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"

namespace vorbel::testing {

// Counts what the play scene records and asks for.
class FakeLinks : public StandInServices {
public:
    int gameWins = 0, replays = 0, challengeWins = 0, gameOvers = 0, refreshes = 0;
    bool challenge = false;
    bool offerItems = false;
    std::function<void(bool, ItemType)> pendingOffer;

    void GameWin() override { ++gameWins; }
    void GameWinWithReplay() override { ++replays; }
    void GameWinWithChallenge(const ServerLevelConfig&) override { ++challengeWins; }
    void GameOver(const ServerLevelConfig*) override { ++gameOvers; }
    void OnRefresh() override { ++refreshes; }
    bool PlayingChallenge() override { return challenge; }
    std::optional<ServerLevelConfig> CurrentChallenge() override {
        ServerLevelConfig c;
        c._id = 77;
        c.playerName = "ann";
        c.content = challengeContent;
        return c;
    }
    bool ShowItemPop(int, bool, bool, std::function<void(bool, ItemType)> cb) override {
        if (!offerItems) return false;
        pendingOffer = std::move(cb);
        return true;
    }
    std::string challengeContent;
};

// Dialog calls as they arrive; only the play dialogs and the notice open.
class DialogLog : public NoDialogs {
public:
    int success = 0, fail = 0, pause = 0;
    bool lastHasReward = false;
    std::function<void()> resume, restart;
    std::function<void(ItemType)> failItem;
    std::vector<std::string> notices;

    bool ShowSuccess(int, bool hasReward, bool, int, std::function<void()>) override {
        ++success;
        lastHasReward = hasReward;
        return true;
    }
    bool ShowFail(int, bool, std::function<void()> r, std::function<void(ItemType)> item) override {
        ++fail;
        restart = std::move(r);
        failItem = std::move(item);
        return true;
    }
    bool ShowPause(std::function<void()> res, std::function<void()> r) override {
        ++pause;
        resume = std::move(res);
        restart = std::move(r);
        return true;
    }
    bool ShowNotice(const std::string& text, std::function<void()>) override {
        notices.push_back(text);
        return true;
    }
    bool ShowNotAvailable() override { return ShowNotice("not available", {}); }
};

class PlayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Adds a level template "Prefabs/Levels/Level <id>" from its children's JSON.
    static void AddLevel(int id, const std::string& childrenJson);
    // Loads the play scene on that level and runs its first frames.
    VorbelGameScene* Load(int level);

    engine::Vec2 ToScreen(engine::Vec2 playArea) const;
    void Press(engine::Vec2 playArea, int finger = 0);
    void MoveTo(engine::Vec2 playArea, int finger = 0);
    void Release(engine::Vec2 playArea, int finger = 0);
    // Press at the mark, drag by `drag` in a few moves, release.
    void Shoot(engine::Vec2 drag);
    // Runs n frames; true when the sound effect played in one of them.
    bool SoundPlayedWithin(const std::string& effect, int frames);
    void Frames(int n) { E().RunFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    engine::Engine& E() { return engine::Engine::Get(); }
    engine::Vec2 Mark() const { return scene->ndStartBall->localPosition().xy(); }

    FakeLinks links;
    DialogLog dialogs;
    std::unique_ptr<ScopedStandIn> standIn;
    std::unique_ptr<ScopedService<DialogPort>> dialogsInUse;
    VorbelGameScene* scene = nullptr;
};

}  // namespace vorbel::testing
