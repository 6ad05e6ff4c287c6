// `vorbel play --headless (--level N | --content FILE) [--drag DX,DY] [--from-hint]
// [--frames F | --seconds S] [--profile]`: one attempt at a built-in level (in the play
// scene) or at level content (in the try-play component) without a window; prints one
// JSON line. A new profile is used unless --profile asks for the stored one.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Command.h"
#include "engine/core/Paths.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/level/LevelContent.h"

namespace vorbel::app {
namespace {

bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // No errno test is needed: strtol clamps an overflow to LONG_MIN or LONG_MAX, both outside
    // this range.
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first comma: `10,-5` gives {10, -5}, while `1,2,3` leaves `2,3` for y and is
// refused. out is written only on success.
bool ParseDrag(const std::string& s, engine::Vec2& out) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    std::string xs = s.substr(0, comma), ys = s.substr(comma + 1);
    float x = std::strtof(xs.c_str(), &end);
    // The empty test matters: for an empty string strtof stops at once on the terminator, so *end
    // alone would let `,5` through as 0.
    if (xs.empty() || *end != '\0') return false;
    float y = std::strtof(ys.c_str(), &end);
    if (ys.empty() || *end != '\0') return false;
    // strtof gives infinity on overflow and also reads `nan`, which no size test would catch.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e5f || std::fabs(y) > 1e5f) return false;
    out = {x, y};
    return true;
}

int Usage(const char* why) {
    return UsageError("play", why);
}

int RunPlay(const Args& args) {
    if (!HasFlag(args, "--headless")) return Usage("only --headless play is supported here");
    ShotRequest req;
    // --content wins when --level is given too; the level is then not even parsed.
    if (HasFlag(args, "--content")) {
        std::string path = FlagValue(args, "--content");
        // An empty path skips the read and falls into the same refusal as an unreadable file.
        auto text = path.empty() ? std::nullopt : engine::Paths::ReadFile(path);
        if (!text) return Usage("--content needs a readable file of level content");
        if (text->size() > kMaxContentTextBytes) return Usage("--content: the file is too large");
        req.content = std::move(*text);
        // 0 cannot be asked for with --level, which starts at 1, and it is passed on to
        // ShotResultJson as it is.
        req.level = 0;
    } else if (!ParseInt(FlagValue(args, "--level"), req.level) || req.level < 1) {
        return Usage("--level needs a number from 1 (or --content FILE)");
    }
    if (HasFlag(args, "--drag") && !ParseDrag(FlagValue(args, "--drag"), req.drag))
        return Usage("--drag needs DX,DY in play-area units");
    req.fromHint = HasFlag(args, "--from-hint");
    req.freshProfile = !HasFlag(args, "--profile");
    if (HasFlag(args, "--frames") &&
        (!ParseInt(FlagValue(args, "--frames"), req.maxFrames) || req.maxFrames < 1))
        return Usage("--frames needs a positive number");
    // Handled after --frames, so it wins when both are given: `--frames 100 --seconds 2` sets 120.
    // The longest, 3600 seconds, gives 216000 frames.
    if (HasFlag(args, "--seconds")) {
        int seconds = 0;
        if (!ParseInt(FlagValue(args, "--seconds"), seconds) || seconds < 1 || seconds > 3600)
            return Usage("--seconds needs a whole number from 1 to 3600");
        req.maxFrames = seconds * 60;
    }
    std::string error;
    // A missing result exits with 2 and its reason on stderr. Any result exits with 0, so a caller
    // must read the JSON to learn how the attempt ended.
    auto result = PlayShot(req, &error);
    if (!result) {
        std::fprintf(stderr, "vorbel play: %s\n", error.c_str());
        return 2;
    }
    std::printf("%s\n", ShotResultJson(req.level, *result).c_str());
    return 0;
}

// The initialiser does the work: it registers the command during static initialisation, and
// nothing here reads the constant afterwards.
const bool registered = RegisterCommand({"play",
                                         "play a built-in level headless and print the result",
                                         "vorbel play --headless (--level N | --content FILE) [--drag DX,DY] "
                                         "[--from-hint] [--frames F | --seconds S] "
                                         "[--profile]",
                                         {{"--headless"},
                                          {"--level", true},
                                          {"--content", true},
                                          {"--drag", true},
                                          {"--from-hint"},
                                          {"--frames", true},
                                          {"--seconds", true},
                                          {"--profile"}},
                                         0,
                                         &RunPlay});

}  // namespace
}  // namespace vorbel::app
