// vorbel-replay: plays the recorded shot of one level content (standard input) with the
// game's rules, as the editor's try did, and prints one JSON line: the play result
// ("result" is "win", "lose" or "timeout"; "hold_frames" and "attempts" say when the
// winning release came), or {"result":"unplayable","error":...}. vorbel-server runs it
// once per upload, in a process of its own.
//
// The content keeps where the ball was let go, not when: moving pieces and falling
// balloons go on while a player aims. So the shot is tried with the release 0, 1, 2, ...
// frames later, until one wins, the latest release (--hold-frames) has been tried, or
// the frames of play (--budget) are spent.
//
// It writes nothing anywhere but its answer: the profile of the attempts is kept in
// memory, and there is no data folder. The server starts it confined (see
// server/ShotReplayIsolation.h); once it has its input it also gives up starting any
// program or process (ReplaySandbox.h).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/level/LevelContent.h"
#include "server/replay/ReplaySandbox.h"

namespace {

// Bounds of our own, whatever the content asks of the engine.
void LimitResources() {
    const rlimit cpu{20, 20};                     // seconds of processor time
    const rlimit memory{1ull << 30, 1ull << 30};  // bytes of address space
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of shadow address space: a sanitized build
    // keeps the processor and wall-time bounds only.
    setrlimit(RLIMIT_AS, &memory);
#else
    (void)memory;
#endif
    const rlimit files{0, 0};  // no core files
    setrlimit(RLIMIT_CORE, &files);
}

void Answer(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Unplayable(const std::string& why) {
    std::string escaped;
    for (char c : why) {
        if (c == '"' || c == '\\') escaped += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
    }
    return "{\"result\":\"unplayable\",\"error\":\"" + escaped + "\"}";
}

}  // namespace

int main(int argc, char** argv) {
    LimitResources();
    int frames = 210 * 60;       // one flight
    int holdFrames = 10 * 60;    // the latest release tried
    long budget = 10L * frames;  // frames of play over every attempt, waits included
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--frames") frames = std::atoi(argv[i + 1]);
        if (flag == "--hold-frames") holdFrames = std::atoi(argv[i + 1]);
        if (flag == "--budget") budget = std::atol(argv[i + 1]);
    }
    frames = std::max(frames, 1);
    holdFrames = std::max(holdFrames, 0);

    std::string content;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), stdin)) > 0;) {
        content.append(buffer, n);
        if (content.size() > vorbel::kMaxContentTextBytes) {
            Answer(Unplayable("the content is too large"));
            return 0;
        }
    }

    if (!vorbel::server::GiveUpNewPrograms()) {
        Answer(Unplayable("the replay cannot be confined"));
        return 1;
    }
    // No data folder: a path under which nothing can be made, and the store in memory.
    engine::Paths::SetDataDir("/dev/null");
    engine::KeyValueStore::KeepDefaultInMemory();

    vorbel::ShotRequest request;
    request.level = 0;
    request.content = std::move(content);
    request.fromHint = true;
    std::string error;
    std::optional<vorbel::ShotResult> result;
    int hold = 0, attempts = 0;
    bool lost = false;  // an attempt ended lost, rather than out of frames
    // One level, built once; each attempt puts back what the last one changed.
    if (auto world = vorbel::HeadlessWorld::Open(request, &error)) {
        for (; hold <= holdFrames && budget > 0; ++hold) {
            request.holdFrames = hold;
            request.maxFrames = static_cast<int>(std::min<long>(frames, budget));
            auto attempt = world->Play(request, &error);
            ++attempts;
            if (!attempt) break;
            result = std::move(attempt);
            lost = lost || result->result == "lose";
            budget -= result->frames + hold;
            if (result->result == "win" || !world->Alive()) break;
        }
    }
    if (!result) {
        Answer(Unplayable(error));
        return 0;
    }
    // No release won: the last attempt is shown, said to be lost when any was.
    if (result->result != "win" && lost) result->result = "lose";
    std::string line = vorbel::ShotResultJson(0, *result);
    line.pop_back();  // the closing brace
    Answer(line + ",\"hold_frames\":" + std::to_string(result->result == "win" ? hold : -1) +
           ",\"attempts\":" + std::to_string(attempts) + "}");
    return 0;
}
