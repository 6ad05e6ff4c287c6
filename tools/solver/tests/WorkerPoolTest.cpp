// The worker pool: every drag of every batch is played exactly once and comes back in
// its place, a pool serves batch after batch with the same workers, and a worker that
// dies costs only the drag it was playing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "ShotRunner.h"
#include "WorkerPool.h"

namespace vorbel::solver {
namespace {

// A stand-in shot whose outcome is a function of the drag, so every result can be checked
// against its place; it also reports which worker played it.
ShotOutcome Fake(Drag d, int* frames) {
    *frames = 1;
    return {d, (d.x + d.y) % 3 == 0, d.x % 2 == 0, static_cast<float>(::getpid())};
}

std::vector<Drag> Drags(int n, int seed) {
    std::vector<Drag> out;
    for (int i = 0; i < n; ++i) out.push_back({i, seed});
    return out;
}

TEST(WorkerPoolTest, EveryDragOfEveryBatchComesBackInItsPlace) {
    WorkerPool pool(4, Fake);
    ASSERT_EQ(pool.size(), 4);
    std::set<float> players;
    const int sizes[] = {0, 1, 7, 1000, static_cast<int>(WorkerPool::kCapacity) + 3};
    for (int n : sizes) {
        SCOPED_TRACE(n);
        auto drags = Drags(n, n);
        int64_t frames = 0;
        auto out = pool.Run(drags, &frames);
        ASSERT_EQ(out.size(), drags.size());
        EXPECT_EQ(frames, n);
        for (size_t i = 0; i < drags.size(); ++i) {
            ASSERT_TRUE(out[i]) << i;
            int unused = 0;
            ShotOutcome want = Fake(drags[i], &unused);
            EXPECT_EQ(out[i]->drag, drags[i]);
            EXPECT_EQ(out[i]->win, want.win);
            EXPECT_EQ(out[i]->encodable, want.encodable);
            EXPECT_NE(out[i]->flightSeconds, static_cast<float>(::getpid()));  // played by a worker
            players.insert(out[i]->flightSeconds);
        }
    }
    // The same workers all along: a pool forked again for each batch would show more.
    EXPECT_LE(players.size(), 4u);
    EXPECT_EQ(pool.size(), 4);
}

TEST(WorkerPoolTest, ADeadWorkerCostsOnlyTheDragItWasPlaying) {
    WorkerPool pool(3, [](Drag d, int* frames) {
        if (d.x == 13) ::_exit(7);
        return Fake(d, frames);
    });
    auto out = pool.Run(Drags(40, 0), nullptr);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(static_cast<bool>(out[i]), i != 13) << i;
    EXPECT_EQ(pool.size(), 2);
    auto next = pool.Run(Drags(10, 1), nullptr);  // 13 is not in this batch
    for (const auto& o : next) EXPECT_TRUE(o);
}

}  // namespace
}  // namespace vorbel::solver
