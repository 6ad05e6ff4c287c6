// The solver on small levels of its own: an open level is solved with a margin and its
// hint replays the shot; a sealed one is reported unsolvable; workers agree with the
// main process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Difficulty.h"
#include "Solver.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace vorbel::solver {
namespace {

// Side walls, the ball low in the middle and a balloon above it; `extra` adds nodes.
std::string LevelText(const std::string& extra) {
    // `extra` lands inside the children array straight after the balloon, so a non-empty one has
    // to begin with its own comma. The side walls are centred on x = -345 and 345 and 30 wide,
    // which puts their inner faces at -330 and 330.
    return R"({"name":"Level 1","size":[720,1000],"components":[{"type":"VorbelLevelComponent"}],"children":[
      {"template":"Prefabs/LevelItems/WallVertical","pos":[-345,0],"size":[30,1000]},
      {"template":"Prefabs/LevelItems/WallVertical","pos":[345,0],"size":[30,1000]},
      {"template":"Prefabs/LevelItems/StartPlayer","pos":[0,-330]},
      {"template":"Prefabs/LevelItems/Balloon","pos":[0,150]})" +
           extra + "]}";
}

class SolverTest : public ::testing::Test {
protected:
    engine::LogCapture quiet_;  // missing art and texts are expected headless
    // The levels here replace level 1 in memory only: later tests read the real one again.
    void TearDown() override { engine::TemplateLibrary::Get().Clear(); }
    // One stage and few rated winners bound the shots a test plays: with the default radius of 2 a
    // drag has at most 24 neighbours, so rating 8 winners adds no more than 192 shots.
    static SolveOptions Coarse() {
        SolveOptions o;
        o.stages = {DefaultStages().front()};
        o.maxRated = 8;
        return o;
    }
};

TEST_F(SolverTest, AnOpenLevelIsSolvedWithAMarginAndItsHintReplaysTheShot) {
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::Template(1, LevelText("")), &error);
    ASSERT_TRUE(runner) << error;
    // The mark is the StartPlayer's position in play-area units; drags are offsets from it.
    EXPECT_EQ(runner->mark(), (Drag{0, -330}));
    SolveOptions options = Coarse();
    options.threads = 3;
    SolveReport report = Solve(*runner, options);
    ASSERT_TRUE(report.solution);
    const Solution& s = *report.solution;
    EXPECT_GT(s.margin, 0);
    EXPECT_LE(s.margin, s.neighbours);
    ASSERT_FALSE(s.hintLines.empty());
    // A release point is mark plus drag, so a drag of (0, -90) from this mark gives (0, -420).
    // Subtracting the mark again recovers the drag.
    EXPECT_EQ(s.hintLines.front(), (PointConfig{runner->mark().x + s.drag.x, runner->mark().y + s.drag.y}));

    // The drag the hint line encodes wins again, on a fresh attempt.
    Drag encoded{s.hintLines.front().x - runner->mark().x, s.hintLines.front().y - runner->mark().y};
    auto replay = runner->Play(encoded);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->result, "win");
    // The points are compared exactly, so a replay that wins by a slightly different path fails
    // too.
    EXPECT_EQ(replay->path, s.hintLines);
}

TEST_F(SolverTest, TheChosenReleasePointStaysInTheAllowedArea) {
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::Template(1, LevelText("")), &error);
    ASSERT_TRUE(runner) << error;
    SolveOptions options = Coarse();
    options.threads = 3;
    options.stages = {{6, 2, 85}};
    // The mark is at x = 0, so a release point's x equals the drag's x and a limit of 0 leaves
    // only vertical drags.
    options.releaseMaxAbsX = 0;  // only straight shots from the mark at x = 0
    // A full drag of 95 units straight down from y = -330 ends at -425, one unit below this limit;
    // the longest one still allowed is 94.
    options.releaseMinY = -424;  // not the full straight drag, which reaches -425
    SolveReport report = Solve(*runner, options);
    ASSERT_TRUE(report.solution);
    EXPECT_EQ(report.solution->drag.x, 0);
    EXPECT_GE(report.solution->hintLines.front().y, -424);
}

TEST_F(SolverTest, ABalloonSealedInWallsIsUnsolvable) {
    // The four walls overlap at the corners and enclose x -70 to 70, y 85 to 225 around the
    // balloon at (0, 150). The text opens with a comma because it continues the children array.
    const std::string box = R"(,
      {"template":"Prefabs/LevelItems/Wall","pos":[0,70],"size":[200,30]},
      {"template":"Prefabs/LevelItems/Wall","pos":[0,240],"size":[200,30]},
      {"template":"Prefabs/LevelItems/WallVertical","pos":[-85,155],"size":[30,200]},
      {"template":"Prefabs/LevelItems/WallVertical","pos":[85,155],"size":[30,200]})";
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::Template(1, LevelText(box)), &error);
    ASSERT_TRUE(runner) << error;
    SolveOptions options = Coarse();
    options.threads = 4;
    SolveReport report = Solve(*runner, options);
    EXPECT_FALSE(report.solution);
    // Guards against an empty result that comes from hardly playing anything: the grid has to be
    // tried before a level counts as unsolvable.
    EXPECT_GT(report.shots, 100);
}

TEST_F(SolverTest, WorkersGiveTheSameResultsAsTheMainProcess) {
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::Template(1, LevelText("")), &error);
    ASSERT_TRUE(runner) << error;
    std::vector<Drag> drags;
    // Eleven drags in a fan, shortened towards the sides to stay within the 95-unit reach: x = 0
    // gives y = -95, and x = 30 gives y = -80, a length of about 85.
    for (int x = -30; x <= 30; x += 6) drags.push_back({x, -95 + std::abs(x) / 2});
    auto here = runner->Run(drags, 1);
    auto forked = runner->Run(drags, 4);
    ASSERT_EQ(here.size(), forked.size());
    int wins = 0;
    for (size_t i = 0; i < here.size(); ++i) {
        // Matching by index also checks that forked results return in the order of `drags`,
        // whichever worker finished first.
        EXPECT_EQ(here[i].drag, forked[i].drag);
        EXPECT_EQ(here[i].win, forked[i].win) << i;
        EXPECT_EQ(here[i].encodable, forked[i].encodable) << i;
        EXPECT_FLOAT_EQ(here[i].flightSeconds, forked[i].flightSeconds) << i;
        wins += here[i].win;
    }
    // The fan must hold both wins and losses; otherwise the two runs could agree by giving one
    // constant answer.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, static_cast<int>(here.size()));
}

TEST_F(SolverTest, LevelContentIsSolvedFromItsStartPlayer) {
    // Builds one element as JSON text. `size` is pasted in unquoted, so it must itself be valid
    // JSON, such as null or [72,100].
    auto element = [](int id, int x, int y, const char* size) {
        return "{\"id\":" + std::to_string(id) + ",\"pos\":[" + std::to_string(x) + "," + std::to_string(y) +
               "],\"rotation\":0,\"scale\":[1,1],\"size\":" + size +
               ",\"rotationSpeed\":0,\"moveDirection\":0,\"moveDistance\":0,\"moveSpeed\":0,\"gravity\":"
               "false}";
    };
    const std::string content = "{\"elements\":[" + element(0, 0, -300, "null") + "," +
                                element(1, 0, 100, "[72,100]") + "," + element(3, -345, 0, "[30,1000]") +
                                "," + element(3, 345, 0, "[30,1000]") + "],\"hints\":[]}";
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::Content(content), &error);
    ASSERT_TRUE(runner) << error;
    // Shows that the element with id 0 sets the mark, here at y = -300 and not the -330 of the
    // template levels.
    EXPECT_EQ(runner->mark(), (Drag{0, -300}));
    SolveOptions options = Coarse();
    options.threads = 2;
    SolveReport report = Solve(*runner, options);
    ASSERT_TRUE(report.solution);
    EXPECT_EQ(report.solution->hintLines.front(),
              (PointConfig{report.solution->drag.x, -300 + report.solution->drag.y}));
}

// The radius is the largest square around the hint drag in which every drag wins: one ring
// further out, some drag loses. A losing hint has none.
TEST_F(SolverTest, DifficultyCountsTheGridsWinsAndTheSquareOfWinsAroundTheHint) {
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::Template(1, LevelText("")), &error);
    ASSERT_TRUE(runner) << error;
    SolveOptions options = Coarse();
    options.threads = 3;
    SolveReport report = Solve(*runner, options);
    ASSERT_TRUE(report.solution);
    DifficultyOptions measure;
    measure.threads = 3;
    measure.grid = DefaultStages().front();
    measure.maxRadius = 6;
    const Drag hint = report.solution->drag;
    const Difficulty d = MeasureDifficulty(*runner, hint, measure);
    EXPECT_GT(d.wins, 0);
    EXPECT_LT(d.wins, d.drags);
    EXPECT_GT(d.Score(), 0);
    ASSERT_GE(d.radius, 1);
    // A capped radius would only mean that measuring stopped at maxRadius, and the ring beyond it
    // might then win as well.
    ASSERT_FALSE(d.capped);
    // Keeps the drags whose larger axis offset from the hint is exactly r, the outline of a
    // square: at most 8 for r = 1 and 16 for r = 2.
    auto ring = [&](int r) {
        std::vector<Drag> out;
        for (Drag n : Neighbours(hint, r, runner->lineLen()))
            if (std::max(std::abs(n.x - hint.x), std::abs(n.y - hint.y)) == r) out.push_back(n);
        return out;
    };
    for (const ShotOutcome& o : runner->Run(ring(d.radius), 3))
        EXPECT_TRUE(o.win) << o.drag.x << "," << o.drag.y;
    int lost = 0;
    // One loss in the next ring is enough to end the square, so the count only has to be above
    // zero.
    for (const ShotOutcome& o : runner->Run(ring(d.radius + 1), 3)) lost += o.win ? 0 : 1;
    EXPECT_GT(lost, 0);

    // A radius of -1 marks a hint that loses itself, which keeps it apart from 0, a winning hint
    // with a losing drag right beside it.
    const Difficulty away = MeasureDifficulty(*runner, {95, 0}, measure);  // straight sideways
    EXPECT_EQ(away.radius, -1);
    // The win count comes from the grid alone, so measuring the same level around another hint
    // must not change it.
    EXPECT_EQ(away.wins, d.wins);
}

TEST_F(SolverTest, ALevelWithoutABallOrNotJsonCannotBeOpened) {
    std::string error;
    EXPECT_FALSE(ShotRunner::Open(LevelSource::Template(1, "not json"), &error));
    EXPECT_FALSE(error.empty());
    const std::string noBall =
        R"({"name":"Level 1","components":[{"type":"VorbelLevelComponent"}],"children":[
        {"template":"Prefabs/LevelItems/Balloon","pos":[0,150]}]})";
    EXPECT_FALSE(ShotRunner::Open(LevelSource::Template(1, noBall), &error));
    // `error` is shared by all three attempts and already holds text by now, so the checks look
    // for words specific to each failure and not just for a non-empty string.
    EXPECT_NE(error.find("ball"), std::string::npos);
    // This level has a ball, but at x = 0.5; a start position off the whole-unit grid is refused
    // on opening.
    const std::string offGrid =
        R"({"name":"Level 1","components":[{"type":"VorbelLevelComponent"}],"children":[
        {"template":"Prefabs/LevelItems/StartPlayer","pos":[0.5,-330]}]})";
    EXPECT_FALSE(ShotRunner::Open(LevelSource::Template(1, offGrid), &error));
    EXPECT_NE(error.find("whole units"), std::string::npos);
}

}  // namespace
}  // namespace vorbel::solver
