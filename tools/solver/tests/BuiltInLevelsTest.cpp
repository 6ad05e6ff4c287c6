// Every built-in level is listed in the level table with a hint line, and the drag that
// the hint line encodes (its first point is the release point) wins the level.
#include <gtest/gtest.h>

#include <cmath>

#include "ShotRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "game/core/GameSettings.h"
#include "game/data/ConfigMan.h"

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

}  // namespace
}  // namespace vorbel::solver
