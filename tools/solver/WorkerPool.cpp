/*
 * Keeps a set of forked processes that play drags from a queue in shared memory. For each batch
 * the parent fills the queue, then wakes the workers with one byte over their sockets. The workers
 * claim drags by raising a shared counter, store the results in matching slots, and answer with
 * one byte when the queue is empty. The parent reads the slots only after each worker has answered
 * or been dropped, so no one is using the queue when the next batch is written.
 */
#include "WorkerPool.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

#include "ShotRunner.h"

namespace vorbel::solver {

// The queue in memory that the parent and every worker share: the batch's drags, the
// index of the next unclaimed one, and one result slot per drag.
struct WorkerPool::Shared {
    // Runs past count, since each worker learns that the batch is over by claiming an index too
    // high.
    std::atomic<uint32_t> next{0};
    std::atomic<uint32_t> count{0};
    Drag drags[kCapacity];
    struct Result {
        // Stored last, so a slot that reads 1 has its other fields complete.
        std::atomic<uint32_t> done{0};
        uint8_t win = 0;
        uint8_t encodable = 0;
        float flightSeconds = 0;
        int32_t frames = 0;
    } results[kCapacity];
};

namespace {

// MSG_NOSIGNAL turns a write to a dead worker into an error return instead of a SIGPIPE that would
// end the process.
ssize_t SendByte(int fd, char c) {
    for (;;) {
        ssize_t n = ::send(fd, &c, 1, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

// Gives 1 for a byte, 0 once the other end is closed and a negative value on error. The byte's
// value is not passed on.
ssize_t ReceiveByte(int fd) {
    char c;
    for (;;) {
        ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

void Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

WorkerPool::WorkerPool(int workers, Play play) {
    sharedBytes_ = sizeof(Shared);
    void* mem = ::mmap(nullptr, sharedBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return;
    // Built before the first fork, so that parent and workers use the same queue.
    shared_ = new (mem) Shared();
    const pid_t parent = ::getpid();
    std::fflush(nullptr);  // a worker must not write the parent's buffered output again
    for (int k = 0; k < workers; ++k) {
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) break;
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(sv[0]);
            ::close(sv[1]);
            break;
        }
        if (pid == 0) {
            ::close(sv[0]);
            // The other workers' ends stay with the parent only, so that each worker sees
            // the end of its own socket when the parent closes it or dies.
            for (const Worker& w : workers_) ::close(w.fd);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The parent may have died before the death signal was set up, and then no signal
            // would come.
            if (::getppid() != parent) ::_exit(0);
            WorkerMain(shared_, sv[1], play);
        }
        ::close(sv[1]);
        workers_.push_back({pid, sv[0]});
    }
}

WorkerPool::~WorkerPool() {
    // Closing comes first because it ends a worker's wait for the next batch; reaping before that
    // would block forever.
    for (const Worker& w : workers_) ::close(w.fd);
    for (const Worker& w : workers_) Reap(w.pid);
    if (shared_) {
        shared_->~Shared();
        ::munmap(shared_, sharedBytes_);
    }
}

void WorkerPool::WorkerMain(Shared* s, int fd, const Play& play) {
    while (ReceiveByte(fd) == 1) {
        const uint32_t count = s->count.load(std::memory_order_acquire);
        for (;;) {
            // The atomic add hands each index to one worker only. The drags themselves become
            // visible through the acquire load of count.
            const uint32_t i = s->next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) break;
            int frames = 0;
            ShotOutcome o = play(s->drags[i], &frames);
            Shared::Result& r = s->results[i];
            r.win = o.win ? 1 : 0;
            r.encodable = o.encodable ? 1 : 0;
            r.flightSeconds = o.flightSeconds;
            r.frames = frames;
            r.done.store(1, std::memory_order_release);
        }
        if (SendByte(fd, 'd') != 1) break;
    }
    ::_exit(0);  // no static destructors: the engine belongs to the parent
}

void WorkerPool::Drop(size_t index) {
    ::close(workers_[index].fd);
    Reap(workers_[index].pid);
    workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<std::optional<ShotOutcome>> WorkerPool::Run(const std::vector<Drag>& drags, int64_t* frames) {
    std::vector<std::optional<ShotOutcome>> out(drags.size());
    if (!shared_ || workers_.empty()) return out;
    // A list of 70000 drags runs as batches of 65536 and 4464.
    for (size_t at = 0; at < drags.size(); at += kCapacity) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(kCapacity, drags.size() - at));
        RunBatch(drags.data() + at, n, out, at, frames);
    }
    return out;
}

void WorkerPool::RunBatch(const Drag* drags, uint32_t n, std::vector<std::optional<ShotOutcome>>& out,
                          size_t at, int64_t* frames) {
    Shared* s = shared_;
    for (uint32_t i = 0; i < n; ++i) {
        s->drags[i] = drags[i];
        // Without this reset, a result left from the previous batch could pass for an answer to
        // this one.
        s->results[i].done.store(0, std::memory_order_relaxed);
    }
    s->next.store(0, std::memory_order_relaxed);
    s->count.store(n, std::memory_order_release);
    std::vector<bool> woken(workers_.size(), false);
    // All workers are woken before any is waited for, so they play at the same time.
    for (size_t k = 0; k < workers_.size(); ++k) woken[k] = SendByte(workers_[k].fd, 'g') == 1;
    std::vector<size_t> dead;
    for (size_t k = 0; k < workers_.size(); ++k)
        if (!woken[k] || ReceiveByte(workers_[k].fd) != 1) dead.push_back(k);
    // Erasing from the highest index down keeps the remaining indices in dead correct.
    for (size_t k = dead.size(); k-- > 0;) Drop(dead[k]);
    for (uint32_t i = 0; i < n; ++i) {
        const Shared::Result& r = s->results[i];
        // A drag that was claimed but not finished stays empty in out for the caller to handle.
        if (r.done.load(std::memory_order_acquire) != 1) continue;
        out[at + i] = ShotOutcome{drags[i], r.win != 0, r.encodable != 0, r.flightSeconds};
        if (frames) *frames += r.frames;
    }
}

}  // namespace vorbel::solver
