// The candidate drags: whole units, inside the drag limit, no repeats, and the last
// stage covers every drag.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "DragGrid.h"

namespace vorbel::solver {
namespace {

constexpr int kLimit = 95;

TEST(DragGridTest, EveryStageStaysWithinTheLimitWithoutRepeats) {
    for (const GridStage& stage : DefaultStages()) {
        SCOPED_TRACE(stage.angleStep);
        auto drags = StageDrags(stage, kLimit);
        ASSERT_FALSE(drags.empty());
        std::set<std::pair<int, int>> seen;
        bool fullLength = false;
        for (Drag d : drags) {
            EXPECT_TRUE(WithinLimit(d, kLimit)) << d.x << "," << d.y;
            EXPECT_TRUE(seen.insert({d.x, d.y}).second) << d.x << "," << d.y;
            // Whole-unit rounding can leave a full drag just short of the circle, so a length of
            // 94 counts as full: (66, 67) gives 8845, above 94 * 94 = 8836.
            fullLength |= d.x * d.x + d.y * d.y >= (kLimit - 1) * (kLimit - 1);
        }
        EXPECT_TRUE(fullLength) << "full drags are the strongest shots and must be tried";
    }
}

TEST(DragGridTest, TheExhaustiveStageHasEveryWholeUnitDragOfItsLengths) {
    GridStage all{0, 1, 10};
    int expected = 0;
    for (int y = -kLimit; y <= kLimit; ++y)
        for (int x = -kLimit; x <= kLimit; ++x) {
            // A brute-force count, independent of the stage's own stepping. The 100 below is the
            // stage's shortest length squared, 10 * 10, and both ends are inclusive.
            int len2 = x * x + y * y;
            if (len2 <= kLimit * kLimit && len2 >= 100) ++expected;
        }
    EXPECT_EQ(static_cast<int>(StageDrags(all, kLimit).size()), expected);
}

TEST(DragGridTest, NeighboursSkipTheCentreAndWhatLiesBeyondTheLimit) {
    // Reach 2 is a 5 by 5 square, 25 drags less the centre, all far inside the limit here.
    EXPECT_EQ(Neighbours({0, -50}, 2, kLimit).size(), 24u);
    // At the limit even a sideways step falls out: (1, -95) has squared length 9026, over 9025.
    auto edge = Neighbours({0, -kLimit}, 2, kLimit);
    EXPECT_LT(edge.size(), 24u);
    for (Drag d : edge) {
        EXPECT_TRUE(WithinLimit(d, kLimit));
        EXPECT_FALSE(d == (Drag{0, -kLimit}));
    }
}

}  // namespace
}  // namespace vorbel::solver
