// vorbel-server: the level service on HTTP, stored in SQLite or PostgreSQL.
#include <malloc.h>
#include <sqlite3.h>

#include <pthread.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/LevelServer.h"
#include "server/LevelService.h"
#include "server/PgDatabase.h"
#include "server/PgLevelStore.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "server/ShotReplay.h"
#include "server/ShotReplayIsolation.h"
#include "server/SqliteLevelStore.h"
#include "server/SqliteSchema.h"

namespace {

// SIGINT, SIGTERM and SIGHUP are taken by a thread of their own, where stopping
// the server or opening the log again is safe (a signal handler could not).
sigset_t HandledSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// Keeps freed memory in the process: list answers are a few hundred KiB each,
// and handing those pages back to the kernel after every request made page
// faults the largest cost of serving a list.
// Two arenas rather than one per worker: each arena keeps what its threads freed, so
// more of them only hold more memory, and list answers are copies, not lock waits
// (one arena made lists read from the database wait on its lock).
// The free end of an arena past 4 MiB goes back to the system, down to 512 KiB: the
// quiet-time trim gives back the first arena's only, and the second kept 5 to 7 MB
// of answers after a load.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    mallopt(M_TOP_PAD, 512 << 10);
    mallopt(M_ARENA_MAX, 2);
}

// SQLite counts every allocation under one process-wide lock unless told not to;
// with several readers at once (Random reads its rows per request) that lock, not
// the reads, was the cost. Taken before the first connection opens.
void UnlockSqliteAllocations() {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    UnlockSqliteAllocations();
    using namespace vorbel::server;
    vorbel::server::SettingsResult loaded =
        LoadServerSettings(std::vector<std::string>(argv + 1, argv + argc));
    if (!loaded.settings) {
        std::fprintf(loaded.help ? stdout : stderr, "%s\n", loaded.message.c_str());
        return loaded.help ? 0 : 2;
    }
    ServerSettings& settings = *loaded.settings;
    // Nothing of the server's for a replay child to find (see ShotReplayIsolation.h).
    SealServerProcess({"VORBEL_APP_SECRET", "VORBEL_MODERATOR_KEY"});
    if (!IsPostgresUrl(settings.dbPath)) settings.replay.hiddenFiles = SqliteFilesOf(settings.dbPath);
    std::string logProblem;
    if (!StartServerLog(settings.logFormat == "json" ? LogFormat::Json : LogFormat::Text, settings.logFile,
                        logProblem)) {
        std::fprintf(stderr, "vorbel-server: %s\n", logProblem.c_str());
        return 1;
    }
    if (settings.replay.program.empty()) settings.replay.program = SiblingReplayProgram();
    // Without its replay the server would store shots nobody checked.
    if (access(settings.replay.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "vorbel-server: cannot run the replay program %s (--replay-program)\n",
                     settings.replay.program.c_str());
        return 1;
    }
    ProcessReplayer replayer(settings.replay);
    settings.policy.replayer = &replayer;

    const sigset_t signals = HandledSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // inherited by every thread started below

    try {
        std::unique_ptr<LevelStore> store;
        if (IsPostgresUrl(settings.dbPath)) {
            store = std::make_unique<PgLevelStore>(settings.dbPath);
        } else {
            store = std::make_unique<SqliteLevelStore>(settings.dbPath);
        }
        LevelService service(*store, settings.policy);
        LevelServer server(service, settings.http);
        if (!settings.promoDir.empty()) server.ServePromoFolder(settings.promoDir);
        if (!settings.webDir.empty()) server.ServeWebFolder(settings.webDir);
        const int port = server.Bind(settings.host, settings.port);
        if (port == 0) {
            std::fprintf(stderr, "vorbel-server: cannot listen on %s:%d\n", settings.host.c_str(),
                         settings.port);
            return 1;
        }
        std::printf("vorbel-server listening on %s:%d\n", settings.host.c_str(), port);
        std::fflush(stdout);
        engine::Log::Info("vorbel-server: database " + (IsPostgresUrl(settings.dbPath)
                                                            ? RedactedPostgresUrl(settings.dbPath)
                                                            : settings.dbPath));

        // SIGTERM drains: /readyz turns 503 for --drain-ms while everything else is
        // served, then what is in flight is answered and the process exits 0. SIGINT
        // stops at once, also while draining; SIGHUP opens the log file again.
        std::atomic<bool> served{false};
        std::thread stopper([&server, &served, signals, drain = std::chrono::milliseconds(settings.drainMs)] {
            using Clock = std::chrono::steady_clock;
            std::optional<Clock::time_point> drainEnd;
            for (;;) {
                int received = 0;
                if (drainEnd) {
                    const auto left = std::max(Clock::duration::zero(), *drainEnd - Clock::now());
                    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                    const timespec wait{static_cast<time_t>(ns / 1'000'000'000),
                                        static_cast<long>(ns % 1'000'000'000)};
                    received = sigtimedwait(&signals, nullptr, &wait);
                    if (received < 0 && errno == EINTR) continue;
                    if (received < 0) {  // the drain time is over
                        engine::Log::Info("vorbel-server: listener closed; finishing what is in flight");
                        server.Drain();
                        drainEnd.reset();
                        continue;
                    }
                } else {
                    sigwait(&signals, &received);
                }
                if (served) return;
                if (received == SIGHUP) {
                    ReopenServerLog();
                    engine::Log::Info("vorbel-server: log opened again");
                } else if (received == SIGINT) {
                    engine::Log::Info("vorbel-server: stopping");
                    server.Stop();
                } else if (!drainEnd) {
                    engine::Log::Info("vorbel-server: draining for " + std::to_string(drain.count()) + " ms");
                    server.MarkDraining();
                    drainEnd = Clock::now() + drain;
                }
            }
        });
        const bool ok = server.Serve();
        served = true;
        if (stopper.joinable()) {
            pthread_kill(stopper.native_handle(), SIGTERM);  // wakes it if Serve ended by itself
            stopper.join();
        }
        engine::Log::Info("vorbel-server: stopped");
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorbel-server: %s\n", e.what());
        return 1;
    }
}
