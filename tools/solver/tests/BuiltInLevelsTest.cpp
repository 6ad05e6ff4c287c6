// Every built-in level is listed in the level table with a hint line, and the drag that
// the hint line encodes (its first point is the release point) wins the level.
#include <gtest/gtest.h>

#include <cmath>

#include "ShotRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/core/GameSettings.h"
#include "game/data/ConfigMan.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/HeadlessPlay.h"

namespace vorbel::solver {
namespace {

int CountLevelTemplates() {
    int n = 0;
    while (engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(n + 1))) ++n;
    return n;
}

TEST(BuiltInLevelsTest, EveryLevelIsListedWithAHintLineThatWins) {
    engine::LogCapture quiet;  // missing art and texts are expected headless
    UseGameEngineSettings();   // the game's asset folder
    const int count = CountLevelTemplates();
    EXPECT_GE(count, 60);
    ConfigMan::Instance().Reload();
    const auto table = ConfigMan::Instance().levelConfigs;
    ASSERT_EQ(static_cast<int>(table.size()), count) << "one table entry per level template";
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelConfig& entry = table[static_cast<size_t>(level - 1)];
        EXPECT_EQ(entry.id, level);
        ASSERT_FALSE(entry.hintLines.empty());
        std::string error;
        auto runner = ShotRunner::Open(LevelSource::BuiltIn(level), &error);
        ASSERT_TRUE(runner) << error;
        Drag drag{entry.hintLines.front().x - runner->mark().x, entry.hintLines.front().y - runner->mark().y};
        EXPECT_TRUE(WithinLimit(drag, runner->lineLen())) << drag.x << "," << drag.y;

        ShotRequest replay;
        replay.level = level;
        replay.fromHint = true;
        auto r = PlayShot(replay, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->result, "win");
        EXPECT_EQ(r->path, entry.hintLines) << "the replay follows the recorded hint line";
    }
}

// The item buttons sit at the right edge of the play area, in level units (origin in
// the middle, y up): a balloon there hides under a button or is popped by tapping it.
constexpr float kItemButtonsMinX = 250;
constexpr float kItemButtonsHalfHeight = 230;
// The level's title is drawn over the top of the play area.
constexpr float kTitleMinY = 430;

// Each balloon's rectangle in the level's own space, as placed (before anything moves).
std::vector<engine::Rect> BalloonRects(engine::Node* level) {
    std::vector<engine::Rect> rects;
    std::vector<engine::Node*> open{level};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        for (const auto& child : node->children()) open.push_back(child.get());
        if (!node->GetComponent<Balloon>()) continue;
        const engine::Rect r = node->rect();
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        const engine::Vec2 corners[4] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        for (int i = 0; i < 4; ++i) {
            const engine::Vec3 p =
                level->InverseTransformPoint(node->TransformPoint({corners[i].x, corners[i].y, 0}));
            minX = i ? std::min(minX, p.x) : p.x;
            minY = i ? std::min(minY, p.y) : p.y;
            maxX = i ? std::max(maxX, p.x) : p.x;
            maxY = i ? std::max(maxY, p.y) : p.y;
        }
        rects.push_back({minX, minY, maxX - minX, maxY - minY});
    }
    return rects;
}

TEST(BuiltInLevelsTest, NoBalloonLiesUnderTheItemButtonsOrTheTitle) {
    engine::LogCapture quiet;
    PrepareHeadlessPlay();
    const int count = CountLevelTemplates();
    for (int level = 1; level <= count; ++level) {
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Levels", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Levels");
        engine::Node* root = engine::TemplateLibrary::Get()
                                 .Load("Prefabs/Levels/Level " + std::to_string(level))
                                 ->Instantiate(nullptr);
        ASSERT_TRUE(root) << "level " << level;
        const auto rects = BalloonRects(root);
        EXPECT_FALSE(rects.empty()) << "level " << level;
        for (const engine::Rect& r : rects) {
            const bool overlaps = r.xMax() > kItemButtonsMinX && r.yMax() > -kItemButtonsHalfHeight &&
                                  r.yMin() < kItemButtonsHalfHeight;
            EXPECT_FALSE(overlaps) << "level " << level << ": a balloon spans x " << r.xMin() << ".."
                                   << r.xMax() << ", y " << r.yMin() << ".." << r.yMax();
            EXPECT_LE(r.yMax(), kTitleMinY)
                << "level " << level << ": a balloon reaches the title, y " << r.yMin() << ".." << r.yMax();
        }
    }
    engine::Engine::Get().Reset();
}

}  // namespace
}  // namespace vorbel::solver
