/*
 * Runs submitted jobs on a fixed set of threads. Submit checks the bounds and queues a job under
 * mutex_, then wakes one thread, which takes it in Work and runs it without the lock. The
 * destructor sets stopping_, wakes the threads and joins them.
 */
#include "server/ReplayQueue.h"

#include <algorithm>

namespace vorbel::server {

ReplayQueue::ReplayQueue(ReplayQueueLimits limits) : limits_(limits) {
    limits_.threads = std::max(1, limits_.threads);
    for (int i = 0; i < limits_.threads; ++i) threads_.emplace_back([this] { Work(); });
}

ReplayQueue::~ReplayQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool ReplayQueue::Submit(int64_t playerId, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        size_t& mine = perPlayer_[playerId];
        // Idle threads count as extra room, since a queued job may not have been picked up yet:
        // with 4 threads, 1 running and waiting = 32, jobs_ may hold 35.
        const size_t free =
            static_cast<size_t>(limits_.threads) - std::min<size_t>(running_, limits_.threads);
        if (stopping_ || mine >= limits_.perPlayer || jobs_.size() >= limits_.waiting + free) {
            // The lookup above creates an entry at 0 for a new player; a refusal must not leave it
            // behind.
            if (mine == 0) perPlayer_.erase(playerId);
            ++refused_;
            return false;
        }
        ++mine;
        jobs_.push_back({playerId, std::move(job)});
    }
    ready_.notify_one();
    return true;
}

ReplayQueueCounts ReplayQueue::Counts() const {
    std::lock_guard lock(mutex_);
    return {running_, jobs_.size(), refused_};
}

void ReplayQueue::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left that was taken
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        job.run();
        std::lock_guard lock(mutex_);
        --running_;
        auto mine = perPlayer_.find(job.playerId);
        if (mine != perPlayer_.end() && --mine->second == 0) perPlayer_.erase(mine);
    }
}

}  // namespace vorbel::server
