// vorbel-server: the level service on HTTP, stored in SQLite or PostgreSQL.
#include <malloc.h>

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/LevelServer.h"
#include "server/LevelService.h"
#include "server/PgDatabase.h"
#include "server/PgLevelStore.h"
#include "server/ServerSettings.h"
#include "server/ShotReplay.h"
#include "server/SqliteLevelStore.h"

namespace {

// SIGINT and SIGTERM are taken by a thread of their own, where stopping the
// server is safe (a signal handler could not).
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Keeps freed memory in the process: list answers are a few hundred KiB each,
// and handing those pages back to the kernel after every request made page
// faults the largest cost of serving a list.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    using namespace vorbel::server;
    vorbel::server::SettingsResult loaded =
        LoadServerSettings(std::vector<std::string>(argv + 1, argv + argc));
    if (!loaded.settings) {
        std::fprintf(loaded.help ? stdout : stderr, "%s\n", loaded.message.c_str());
        return loaded.help ? 0 : 2;
    }
    ServerSettings& settings = *loaded.settings;
    if (settings.replay.program.empty()) settings.replay.program = SiblingReplayProgram();
    // Without its replay the server would store shots nobody checked.
    if (access(settings.replay.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "vorbel-server: cannot run the replay program %s (--replay-program)\n",
                     settings.replay.program.c_str());
        return 1;
    }
    ProcessReplayer replayer(settings.replay);
    settings.policy.replayer = &replayer;

    const sigset_t signals = StopSignals();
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

        std::thread stopper([&server, signals] {
            int received = 0;
            sigwait(&signals, &received);
            engine::Log::Info("vorbel-server: stopping");
            server.Stop();
        });
        const bool served = server.Serve();
        if (stopper.joinable()) {
            pthread_kill(stopper.native_handle(), SIGTERM);  // wakes it if Serve ended by itself
            stopper.join();
        }
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorbel-server: %s\n", e.what());
        return 1;
    }
}
