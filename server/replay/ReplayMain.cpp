// vorbel-replay: plays the recorded shot of one level content (standard input) with the
// game's rules, as the editor's try did, and prints one JSON line: the play result
// ("result" is "win", "lose" or "timeout"), or {"result":"unplayable","error":...}.
// vorbel-server runs it once per upload, in a process of its own.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Paths.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/level/LevelContent.h"

namespace {

// Bounds of our own, whatever the content asks of the engine.
void LimitResources() {
    const rlimit cpu{20, 20};                     // seconds of processor time
    const rlimit memory{1ull << 30, 1ull << 30};  // bytes of address space
    setrlimit(RLIMIT_CPU, &cpu);
    setrlimit(RLIMIT_AS, &memory);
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
    int frames = 210 * 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--frames") frames = std::atoi(argv[i + 1]);
    }
    if (frames < 1) frames = 1;

    std::string content;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), stdin)) > 0;) {
        content.append(buffer, n);
        if (content.size() > vorbel::kMaxContentTextBytes) {
            Answer(Unplayable("the content is too large"));
            return 0;
        }
    }

    // The attempt keeps its profile in memory; the engine still wants a data folder.
    char folder[] = "/tmp/vorbel-replay-XXXXXX";
    if (!mkdtemp(folder)) {
        Answer(Unplayable("no data folder"));
        return 1;
    }
    engine::Paths::SetDataDir(folder);

    vorbel::ShotRequest request;
    request.level = 0;
    request.content = std::move(content);
    request.fromHint = true;
    request.maxFrames = frames;
    std::string error;
    auto result = vorbel::PlayShot(request, &error);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Answer(result ? vorbel::ShotResultJson(0, *result) : Unplayable(error));
    return 0;
}
