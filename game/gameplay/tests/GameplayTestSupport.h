#pragma once
// A play scene built from the real scene and prefab templates, with a test level, a
// fake of the rest of the game and helpers that inject touches frame by frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandInLinks.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/gameplay/GameDialogs.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"

namespace vorbel::testing {

// Counts what the play scene records and asks for.
class FakeLinks : public StandInGameplayLinks {
public:
    int gameWins = 0, replays = 0, challengeWins = 0, gameOvers = 0, refreshes = 0;
    bool challenge = false;
    bool offerItems = false;
    std::function<void(bool, ItemType)> pendingOffer;
    std::vector<std::string> sounds;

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
    void PlayEffect(const std::string& key) override { sounds.push_back(key); }
    std::string challengeContent;
};

// Dialog calls as they arrive.
struct DialogLog {
    int success = 0, fail = 0, pause = 0;
    bool lastHasReward = false;
    std::function<void()> resume, restart;
    std::function<void(ItemType)> failItem;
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
    void Frames(int n) { E().RunFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    engine::Engine& E() { return engine::Engine::Get(); }
    engine::Vec2 Mark() const { return scene->ndStartBall->localPosition().xy(); }

    FakeLinks links;
    DialogLog dialogs;
    VorbelGameScene* scene = nullptr;
};

}  // namespace vorbel::testing
