// Every built-in level is listed in the level table with a hint line, and the drag that
// the hint line encodes (its first point is the release point) wins the level; the
// difficulty table lists every level with that drag and keeps the curve's rules.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DifficultyTable.h"
#include "ShotRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/core/GameSettings.h"
#include "game/data/ConfigMan.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/level/PlayArea.h"

namespace vorbel::solver {
namespace {

int CountLevelTemplates() {
    int n = 0;
    while (engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(n + 1))) ++n;
    return n;
}

// Folds every body's type, pose, velocities and sleep into a hash after each physics
// step, so that a change anywhere in the engine that moves any body by one bit shows.
struct StepDigest : engine::FixedStepSystem {
    uint64_t hash = 0;
    int steps = 0;
    void Restart() {
        hash = 1469598103934665603ull;  // FNV-1a
        steps = 0;
    }
    void Mix(float f) {
        const auto bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    void FixedStep(float) override {
        ++steps;
        for (const b2Body* b = engine::PhysicsWorld::Get().world().GetBodyList(); b; b = b->GetNext()) {
            Mix(static_cast<float>(b->GetType()));
            Mix(b->GetPosition().x);
            Mix(b->GetPosition().y);
            Mix(b->GetAngle());
            Mix(b->GetLinearVelocity().x);
            Mix(b->GetLinearVelocity().y);
            Mix(b->GetAngularVelocity());
            Mix(b->IsAwake() ? 1.0f : 0.0f);
        }
    }
};

// The recorded digests of every hint replay. When a change is meant to alter how levels
// play, the difficulty table is written again and so is this list:
//   VORBEL_WRITE_STEP_DIGESTS=1 ctest -R EveryLevelIsListed
const std::string kDigestsFile = std::string(VORBEL_SOLVER_TEST_DATA) + "/hint-step-digests.txt";

TEST(BuiltInLevelsTest, EveryLevelIsListedWithAHintLineThatWins) {
    engine::LogCapture quiet;     // missing art and texts are expected headless
    UseGameEngineSettings();      // the game's asset folder
    engine::PhysicsWorld::Get();  // the digest steps after physics
    StepDigest digest;
    engine::Engine::Get().AddFixedStepSystem(&digest);
    std::ostringstream digests;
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
        digest.Restart();
        auto r = PlayShot(replay, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->result, "win");
        EXPECT_EQ(r->path, entry.hintLines) << "the replay follows the recorded hint line";
        char line[96];
        std::snprintf(line, sizeof line, "level %d steps %d digest %016llx\n", level, digest.steps,
                      static_cast<unsigned long long>(digest.hash));
        digests << line;
    }
    engine::Engine::Get().RemoveFixedStepSystem(&digest);
    if (std::getenv("VORBEL_WRITE_STEP_DIGESTS")) {
        std::ofstream(kDigestsFile) << digests.str();
        return;
    }
    auto recorded = engine::Paths::ReadFile(kDigestsFile);
    ASSERT_TRUE(recorded) << kDigestsFile << " is missing";
    EXPECT_EQ(*recorded, digests.str()) << "the hint replays step differently from the recorded ones";
}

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
            EXPECT_FALSE(play_area::OverItemButtons(r))
                << "level " << level << ": a balloon spans x " << r.xMin() << ".." << r.xMax() << ", y "
                << r.yMin() << ".." << r.yMax();
            EXPECT_LE(r.yMax(), play_area::kTitleMinY)
                << "level " << level << ": a balloon reaches the title, y " << r.yMin() << ".." << r.yMax();
        }
    }
    engine::Engine::Get().Reset();
}

TEST(BuiltInLevelsTest, TheDifficultyTableListsEveryLevelsHintAndKeepsTheCurve) {
    engine::LogCapture quiet;
    UseGameEngineSettings();
    const int count = CountLevelTemplates();
    ConfigMan::Instance().Reload();
    const auto table = ConfigMan::Instance().levelConfigs;
    ASSERT_EQ(static_cast<int>(table.size()), count);
    auto text = engine::Paths::ReadFile(std::string(VORBEL_SOURCE_ASSETS) + "/levels/difficulty.md");
    ASSERT_TRUE(text) << "assets/levels/difficulty.md: vorbel solve --all --difficulty --write it";
    const std::vector<DifficultyRow> rows = ReadDifficultyTable(*text);
    ASSERT_EQ(static_cast<int>(rows.size()), count) << "one row per level";
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const DifficultyRow& row = rows[static_cast<size_t>(level - 1)];
        EXPECT_EQ(row.level, level);
        // A row measured from another hint than the table's is stale.
        std::string error;
        auto runner = ShotRunner::Open(LevelSource::BuiltIn(level), &error);
        ASSERT_TRUE(runner) << error;
        const PointConfig& release = table[static_cast<size_t>(level - 1)].hintLines.front();
        EXPECT_EQ(row.hint, (Drag{release.x - runner->mark().x, release.y - runner->mark().y}));
        EXPECT_GT(row.difficulty.wins, 0);
        EXPECT_LE(row.difficulty.wins, row.difficulty.drags);
    }
    for (const std::string& fault : CurveFaults(rows)) ADD_FAILURE() << fault;
}

// The curve's rules read from a few made-up rows: the block averages rise, and no two
// levels in a row of a block lie above its average.
TEST(BuiltInLevelsTest, CurveRulesHoldFromTheFirstCurveLevel) {
    auto rows = [](std::vector<int> wins) {
        std::vector<DifficultyRow> out;
        for (size_t i = 0; i < wins.size(); ++i) {
            DifficultyRow r;
            r.level = static_cast<int>(i) + 1;
            r.difficulty.drags = 1024;
            r.difficulty.wins = wins[i];
            r.difficulty.radius = kCurveMinRadius;
            out.push_back(r);
        }
        return out;
    };
    // Levels before the curve may do as they like; from it on, blocks alternate easy (64
    // winning drags: score 4) and hard (4: score 8).
    std::vector<int> wins(static_cast<size_t>(kCurveFirstLevel - 1), 1);
    const size_t curve = wins.size();
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < kCurveBlock; ++i) wins.push_back(i % 2 ? 4 - b : 64);
    // The block before the curve scores 10, the curve's first block 6: it must be harder.
    EXPECT_EQ(CurveFaults(rows(wins)).size(), 1u);
    for (size_t i = curve - kCurveBlock; i < curve; ++i) wins[i] = 64;  // now 4
    EXPECT_TRUE(CurveFaults(rows(wins)).empty());

    auto twoHard = wins;
    const size_t third = curve + 2 * kCurveBlock;
    twoHard[third + 2] = 2;  // the third and fourth levels of the last block hard as well
    const auto faults = CurveFaults(rows(twoHard));
    ASSERT_EQ(faults.size(), 2u);  // the second with the third, the third with the fourth
    EXPECT_NE(faults[0].find("levels " + std::to_string(third + 2) + " and " + std::to_string(third + 3)),
              std::string::npos)
        << faults[0];

    auto flat = rows(wins);  // the second curve block a copy of the first
    for (size_t i = curve; i < curve + kCurveBlock; ++i)
        flat[i + kCurveBlock].difficulty.wins = flat[i].difficulty.wins;
    EXPECT_EQ(CurveFaults(flat).size(), 1u) << "the second curve block is no harder than the first";

    auto loose = rows(wins);
    loose[curve].difficulty.radius = kCurveMinRadius - 1;
    EXPECT_EQ(CurveFaults(loose).size(), 1u);
    // The table reads back what it wrote.
    const auto back = ReadDifficultyTable(WriteDifficultyTable(loose));
    ASSERT_EQ(back.size(), loose.size());
    EXPECT_EQ(back[curve].difficulty.radius, kCurveMinRadius - 1);
    EXPECT_EQ(back[curve].difficulty.wins, 64);
}

}  // namespace
}  // namespace vorbel::solver
