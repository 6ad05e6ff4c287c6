#include "ShotRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/gameplay/ShotLoop.h"
#include "game/level/LevelContentJson.h"

namespace vorbel::solver {

namespace {

bool OnWholeUnits(float x, float y) {
    return x == std::trunc(x) && y == std::trunc(y);
}

std::string LevelPath(int level) {
    return "Prefabs/Levels/Level " + std::to_string(level);
}

}  // namespace

std::optional<ShotRunner> ShotRunner::Open(const LevelSource& source, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ShotRunner> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    PrepareHeadlessPlay();
    if (!source.content.empty()) return OpenContent(source, error);
    auto& library = engine::TemplateLibrary::Get();
    const std::string path = LevelPath(source.level);
    if (!source.templateText.empty() && !library.AddFromText(path, source.templateText))
        return fail("the level file is not a level template (a JSON object)");
    const engine::Template* t = library.Load(path);
    if (!t) return fail("no built-in level " + std::to_string(source.level));

    ShotRunner runner;
    runner.source_ = source;
    runner.lineLen_ = static_cast<int>(ShotTunables{}.LINE_LEN);

    // The ball is a direct child of the level, which sits at the play area's origin, so
    // its local position is the start mark in play-area units.
    auto level = t->Build();
    const engine::Node* ball = nullptr;
    if (level)
        for (const auto& child : level->children())
            if (child->CompareTag("Player")) ball = child.get();
    if (!ball) return fail("level " + std::to_string(source.level) + " has no ball (a child tagged Player)");
    engine::Vec3 p = ball->localPosition();
    if (!OnWholeUnits(p.x, p.y))
        return fail("the ball's start position must lie on whole units, so a hint line can encode the drag");
    runner.mark_ = {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};

    // One attempt proves the level plays at all.
    std::string why;
    ShotRequest probe;
    probe.level = source.level;
    probe.drag = {0, 0};
    probe.maxFrames = 1;
    if (!PlayShot(probe, &why)) return fail(why);
    return runner;
}

std::optional<ShotRunner> ShotRunner::OpenContent(const LevelSource& source, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ShotRunner> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    auto data = ParseLevelContent(source.content, &why);
    if (!data) return fail("the level content cannot be read: " + why);
    if (data->elements.empty()) return fail("the level content has no start player");
    // Entry 0 is the start player; the try-play level sits at the play area's origin.
    const auto& pos = data->elements.front().pos;
    if (!OnWholeUnits(pos[0], pos[1]))
        return fail("the ball's start position must lie on whole units, so a hint line can encode the drag");
    ShotRunner runner;
    runner.source_ = source;
    runner.lineLen_ = static_cast<int>(ShotTunables{}.LINE_LEN);
    runner.mark_ = {static_cast<int32_t>(pos[0]), static_cast<int32_t>(pos[1])};
    ShotRequest probe;
    probe.content = source.content;
    probe.drag = {0, 0};
    probe.maxFrames = 1;
    if (!PlayShot(probe, &why)) return fail(why);
    return runner;
}

ShotRequest ShotRunner::LevelRequest() const {
    ShotRequest req;
    req.level = source_.level;
    if (!source_.content.empty()) req.content = source_.content;
    return req;
}

std::optional<ShotResult> ShotRunner::Play(Drag drag, int maxFrames) const {
    ShotRequest req = LevelRequest();
    req.drag = {static_cast<float>(drag.x), static_cast<float>(drag.y)};
    req.maxFrames = maxFrames;
    return PlayShot(req);
}

ShotOutcome ShotRunner::Evaluate(Drag drag, int* frames) {
    ShotOutcome out;
    out.drag = drag;
    // PlayShot (a full attempt) resets the engine and ends the world: build it again.
    if (!world_ || !world_->Alive()) world_ = HeadlessWorld::Open(LevelRequest());
    if (!world_) return out;
    ShotRequest req = LevelRequest();
    req.drag = {static_cast<float>(drag.x), static_cast<float>(drag.y)};
    req.maxFrames = kSearchFrames;
    req.untilDecided = true;
    auto r = world_->Play(req);
    if (!r) return out;
    if (frames) *frames = r->frames;
    out.win = r->result == "win";
    out.flightSeconds = r->flightSeconds;
    out.encodable = !r->path.empty() && r->path.front() == PointConfig{mark_.x + drag.x, mark_.y + drag.y};
    return out;
}

std::vector<ShotOutcome> ShotRunner::Run(const std::vector<Drag>& drags, int threads) {
    const size_t n = drags.size();
    std::vector<ShotOutcome> out(n);
    std::vector<bool> done(n, false);
    if (threads > 1 && n > 1) {
        if (!pool_ || poolThreads_ != threads) {
            // The workers start from this process's copy of the level, built here once.
            pool_.reset();
            if (!world_ || !world_->Alive()) world_ = HeadlessWorld::Open(LevelRequest());
            pool_ = std::make_shared<WorkerPool>(threads, [this](Drag d, int* f) { return Evaluate(d, f); });
            poolThreads_ = threads;
        }
        auto played = pool_->Run(drags, &frames_);
        for (size_t i = 0; i < n; ++i)
            if (played[i]) {
                out[i] = *played[i];
                done[i] = true;
            }
    }
    // Whatever no worker delivered (one threads, no fork, a crash) is played here.
    size_t missing = 0;
    for (size_t i = 0; i < n; ++i)
        if (!done[i]) {
            int frames = 0;
            out[i] = Evaluate(drags[i], &frames);
            frames_ += frames;
            ++missing;
        }
    if (missing > 0 && pool_ && threads > 1 && n > 1)
        engine::Log::Warning("solver: " + std::to_string(missing) + " shots replayed in the main process");
    shots_ += static_cast<int64_t>(n);
    return out;
}

}  // namespace vorbel::solver
