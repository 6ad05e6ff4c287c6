#include "game/gameplay/HeadlessPlay.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameSettings.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/Aiming.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/LevelGenerater.h"
#include "game/gameplay/PlayArea.h"
#include "game/gameplay/RegisterGameplay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {

using engine::Engine;
using engine::Node;
using engine::Vec2;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDragMoves = 4;
constexpr int kFinger = 0;
// Frames after the win step until the win is recorded (1 s), plus one.
constexpr int kWinRecordFrames = 61;
constexpr const char* kTryScene = "Vorbel_HeadlessTry";

// Callers may pass a null error pointer; the reason is then dropped and only the empty result
// tells of the failure.
std::optional<ShotResult> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

bool Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// A fresh engine, configuration and (unless asked otherwise) profile.
void StartAttempt(const ShotRequest& request) {
    // Comes first so that the component types are registered before any scene is loaded.
    PrepareHeadlessPlay();
    Engine& E = Engine::Get();
    E.Reset();
    if (request.freshProfile) {
        // A new profile in memory for every attempt: the stored one (items switched on,
        // the player's level) would change the result.
        auto& store = engine::KeyValueStore::Default();
        store.Close();
        store.Open(":memory:");
    }
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
    // The run state is shared between attempts, so a release point remembered from an earlier one
    // is cleared here.
    Progression().Run().lastRememberPos = {};
}

// Waits `hold` frames, then presses at the mark, drags in a few moves and releases, one
// frame each.
void InjectDrag(Node* view, Vec2 mark, Vec2 drag, int hold) {
    // Mark and drag are in the view's local units. The whole gesture takes hold + 6 frames: one
    // for the press, four for the moves and one for the release. None of them count towards the
    // attempt's frame budget or its reported frames.
    Engine& E = Engine::Get();
    if (hold > 0) E.RunFrames(hold, kFrame);
    auto toScreen = [&](Vec2 local) {
        engine::Vec3 world = view->TransformPoint({local.x, local.y, 0});
        return E.camera().WorldToScreen(world.xy());
    };
    E.input().Press(kFinger, toScreen(mark));
    E.Step(kFrame);
    for (int k = 1; k <= kDragMoves; ++k) {
        // Moves in equal parts of the drag: for (0, -95) the finger is at -23.75, -47.5, -71.25
        // and then -95 from the mark, so the release happens where the last move ended.
        E.input().Move(kFinger, toScreen(mark + drag * (static_cast<float>(k) / kDragMoves)));
        E.Step(kFrame);
    }
    E.input().Release(kFinger, toScreen(mark + drag));
    E.Step(kFrame);
}

// Runs frames until `done` says so or the budget is spent, recording the ball's path by
// the hint-recording rule while `flying`.
void RunFlight(const ShotRequest& request, ShotResult& r, const std::function<Node*()>& ball,
               const std::function<bool()>& flying, const std::function<bool()>& done) {
    Engine& E = Engine::Get();
    const float hintTime = Progression().Run().hintTime;
    Node* b = ball();
    engine::Vec3 last = b ? b->localPosition() : engine::Vec3{};
    engine::Vec3 lastDot = last;
    float lastDotTime = 0, t = 0;
    // The path starts with the ball's position before any flight frame runs, whether or not the
    // recording rule would pick it. Without a ball this point is the origin.
    r.path.push_back(aiming::Truncate(last));
    int frames = 0;
    // `done` is asked once before each frame, and callers may count on that to count frames. If it
    // is true at once, no frame runs and `frames` is 0.
    for (; frames < request.maxFrames && !done(); ++frames) {
        E.Step(kFrame);
        t += kFrame;
        // When the ball is gone, `last` keeps the position it was last seen at, which becomes
        // ballEnd.
        if (Node* now = ball()) {
            last = now->localPosition();
            // Recording stops once the flight is longer than the hint time, but the ball is still
            // followed to its end. Distance and time are measured from the last recorded point,
            // not from the previous frame.
            if (flying() && t <= hintTime && aiming::ShouldRecord(last, lastDot, t, lastDotTime)) {
                lastDot = last;
                lastDotTime = t;
                r.path.push_back(aiming::Truncate(last));
            }
        }
    }
    r.frames = frames;
    r.ballEnd = last.xy();
}

// Counts only the entries that still refer to a balloon; a null level counts as 0.
int CountBalloons(const VorbelLevelComponent* level) {
    int n = 0;
    if (level)
        for (const auto& b : level->GetBalloons()) n += b ? 1 : 0;
    return n;
}

}  // namespace

// The static flag makes later calls return at once, so the types are registered once per process,
// not once per engine reset.
void PrepareHeadlessPlay() {
    static bool done = false;
    if (done) return;
    done = true;
    // No sound card is wanted for a headless attempt (an explicit choice is kept).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseGameEngineSettings();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterGameplayComponents();
}

std::optional<ScreenDrag> HintDragOnScreen() {
    VorbelGameScene* scene = VorbelGameScene::Instance;
    Node* mark = scene ? scene->ndStartBall.get() : nullptr;
    if (!mark || !mark->parent() || scene->config.hintLines.empty()) return std::nullopt;
    const PointConfig& release = scene->config.hintLines.front();
    const Node* area = mark->parent();
    auto toScreen = [area](Vec2 local) {
        return Engine::Get().camera().WorldToScreen(area->TransformPoint({local.x, local.y, 0}).xy());
    };
    return ScreenDrag{toScreen(mark->localPosition().xy()),
                      toScreen({static_cast<float>(release.x), static_cast<float>(release.y)})};
}

// The world is destroyed at the end of the `if`, before the engine is reset. The reset also runs
// when Open or Play failed, so no level is left loaded.
std::optional<ShotResult> PlayShot(const ShotRequest& request, std::string* error) {
    std::optional<ShotResult> r;
    if (auto world = HeadlessWorld::Open(request, error)) r = world->Play(request, error);
    Engine::Get().Reset();
    return r;
}

// Content takes precedence over the level number when both are given. On failure the half-built
// world is dropped and null returned, but the engine is not reset here.
std::unique_ptr<HeadlessWorld> HeadlessWorld::Open(const ShotRequest& level, std::string* error) {
    StartAttempt(level);
    std::unique_ptr<HeadlessWorld> w(new HeadlessWorld());
    // Kept because later attempts rebuild from this copy, not from the request passed to Play.
    w->level_ = level;
    if (!(level.content ? w->OpenContent(error) : w->OpenBuiltIn(error))) return nullptr;
    return w;
}

bool HeadlessWorld::OpenBuiltIn(std::string* error) {
    Engine& E = Engine::Get();
    std::string name = "level " + std::to_string(level_.level);
    if (!engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(level_.level)))
        return Refuse(error, "no built-in " + name);
    // Must be set before the load below, which is given only the scene's name and not the level.
    Progression().Run().currentLevel = level_.level;
    if (!E.scenes().LoadSceneNow("Vorbel_GameScene")) return Refuse(error, "no scene Vorbel_GameScene");
    // The ball and the start mark are checked only after these two frames.
    E.RunFrames(2, kFrame);
    VorbelGameScene* scene = VorbelGameScene::Instance;
    if (!scene || scene->failedToLoad() || !scene->ball() || !scene->ndStartBall)
        return Refuse(error, name + " cannot be played");
    scene_ = scene;
    host_ = scene->node();
    return true;
}

// The host scene is registered once and then reused. It holds only the empty play area; the level
// and its loop are added by PutBack, which finds nothing to remove on this first call.
bool HeadlessWorld::OpenContent(std::string* error) {
    Engine& E = Engine::Get();
    auto& scenes = E.scenes();
    if (!scenes.Has(kTryScene)) {
        scenes.Register(kTryScene, [](engine::Scene& s) {
            auto canvas = std::make_unique<Node>("Canvas");
            canvas->SetSizeDelta({720, 1280});
            // Scales the 720 x 1280 canvas to 7.2 x 12.8 world units.
            canvas->SetLocalScale(0.01f);
            Node* gameView = Node::Create("GameView", s.AddRoot(std::move(canvas)));
            gameView->SetSizeDelta({kPlayAreaWidth, kPlayAreaHeight});
            Node::Create("DotView", gameView);
            Node::Create("AimView", gameView);
        });
    }
    scenes.LoadSceneNow(kTryScene);
    Node* gameView = scenes.FindNode("GameView");
    if (!gameView) return Refuse(error, "the content yields no level");
    host_ = gameView;
    return PutBack(error);
}

// The try host gets a new level and a new try-play loop; the play scene restarts in place.
bool HeadlessWorld::PutBack(std::string* error) {
    Engine& E = Engine::Get();
    Progression().Run().lastRememberPos = {};
    if (scene_) {
        if (!scene_->RestartInPlace())
            return Refuse(error, "level " + std::to_string(level_.level) + " cannot be played");
        E.RunFrames(2, kFrame);
        return true;
    }
    Node* gameView = host_.get();
    if (loop_) {
        // The old level goes immediately, so its nodes are not still there when the new one is
        // added below.
        if (loop_->levelCompo) Node::DestroyImmediate(loop_->levelCompo->node());
        loop_->shot.Clear();
        loop_->Destroy();
        gameView->RemoveComponent(loop_);
        // Cleared before the steps that can fail, so a refusal below leaves no pointer to the
        // removed component.
        loop_ = nullptr;
    }
    std::unique_ptr<Node> level =
        LevelGenerater::Instance().GetLevel(*level_.content, LevelGeneratorType::Playable);
    if (!level || !level->GetComponent<VorbelLevelComponent>())
        return Refuse(error, "the content yields no level");
    Node* levelNode = gameView->AddChild(std::move(level));
    loop_ = gameView->AddComponent<GameComponent>();
    // Reset before Init receives the callback that writes these fields; otherwise the last
    // attempt's outcome could be taken for this one's.
    ended_ = won_ = false;
    reported_ = 0;
    // The callback writes through `this`, so the world has to stay in place for as long as the
    // loop is being stepped.
    if (!loop_->Init(levelNode, gameView->Find("DotView"), gameView->Find("AimView"), gameView,
                     [this](bool success, const std::vector<PointConfig>*, float time) {
                         ended_ = true;
                         won_ = success;
                         reported_ = time;
                     }))
        return Refuse(error, "the content has no ball");
    E.RunFrames(2, kFrame);
    if (!loop_->ndStartBall) return Refuse(error, "the content cannot be played");
    return true;
}

// The first attempt uses the level just as Open built it; later ones go through PutBack. If that
// fails, host_ is reset, so Alive() turns false and further calls fail at once.
std::optional<ShotResult> HeadlessWorld::Play(const ShotRequest& shot, std::string* error) {
    if (!Alive()) return Fail(error, "the level is gone (the engine was reset)");
    if (!fresh_ && !PutBack(error)) {
        host_.reset();
        return std::nullopt;
    }
    // Cleared before the attempt, so even one that stops early, for example for want of a hint
    // line, makes the next call restore the level.
    fresh_ = false;
    return scene_ ? PlayBuiltIn(shot, error) : PlayContent(shot, error);
}

std::optional<ShotResult> HeadlessWorld::PlayBuiltIn(const ShotRequest& request, std::string* error) {
    VorbelGameScene* scene = scene_;
    std::string name = "level " + std::to_string(level_.level);
    Vec2 mark = scene->ndStartBall->localPosition().xy();
    Vec2 drag = request.drag;
    if (request.fromHint) {
        const auto& hint = scene->config.hintLines;
        if (hint.empty()) return Fail(error, name + " has no hint line");
        // Hint points are positions in the play area while a drag is relative to the mark: a hint
        // at (10, -400) with the mark at (0, -300) gives a drag of (10, -100).
        drag = Vec2{static_cast<float>(hint.front().x), static_cast<float>(hint.front().y)} - mark;
    }
    InjectDrag(scene->ndGameView, mark, drag, request.holdFrames);

    ShotResult r;
    int winFrames = 0;
    // The scene leaves only when the attempt reloads it (a loss in the editor).
    auto live = [this, scene] { return host_ && VorbelGameScene::Instance == scene; };
    RunFlight(
        request, r, [&] { return live() ? scene->ball() : nullptr; },
        [&] { return live() && scene->gameStep == GameStep::Start; },
        [&] {
            if (!live() || scene->gameStep == GameStep::End) return true;
            if (scene->gameStep != GameStep::Win) return false;
            // A win is reported once it is recorded, 1 s after the last balloon.
            return request.untilDecided || ++winFrames > kWinRecordFrames;
        });
    if (live()) {
        r.step = GameStepName(scene->gameStep);
        r.flightSeconds = scene->elpasedTime;
        r.balloonsLeft = CountBalloons(scene->levelCompo);
        r.result = scene->gameStep == GameStep::Win   ? "win"
                   : scene->gameStep == GameStep::End ? "lose"
                                                      : "timeout";
    } else {
        r.step = "None";
        r.result = "timeout";
        // The scene has gone, so the world cannot be played again; this makes Alive() false.
        // Flight time and balloon count keep their zero defaults.
        host_.reset();
    }
    return r;
}

std::optional<ShotResult> HeadlessWorld::PlayContent(const ShotRequest& request, std::string* error) {
    GameComponent* loop = loop_;
    Node* gameView = host_.get();
    Node* mark = loop->ndStartBall.get();
    Vec2 drag = request.drag;
    if (request.fromHint) {
        // The hint is read from the content text again, and only when asked for; text that does
        // not parse is reported like a missing hint line.
        auto data = ParseLevelContent(*level_.content);
        if (!data || !data->hints || data->hints->empty()) return Fail(error, "the content has no hint line");
        const PointConfig& release = data->hints->front();
        drag =
            Vec2{static_cast<float>(release.x), static_cast<float>(release.y)} - mark->localPosition().xy();
    }
    InjectDrag(gameView, mark->localPosition().xy(), drag, request.holdFrames);

    ShotResult r;
    RunFlight(
        request, r, [&] { return loop->ball(); }, [&] { return loop->gameStep == GameStep::Start; },
        [&] { return ended_; });
    r.step = GameStepName(loop->gameStep);
    // A win takes the time passed to the callback; a loss or timeout reads the loop's own clock.
    r.flightSeconds = won_ ? reported_ : loop->elpasedTime;
    r.balloonsLeft = CountBalloons(loop->levelCompo);
    // ended_ is tested first because won_ means nothing until the loop has reported.
    r.result = !ended_ ? "timeout" : won_ ? "win" : "lose";
    return r;
}

// Result and step go in unescaped, which suits the plain words Play fills in; text with quotes or
// backslashes would break the JSON.
std::string ShotResultJson(int level, const ShotResult& r) {
    char head[320];
    std::snprintf(head, sizeof(head),
                  "{\"level\":%d,\"result\":\"%s\",\"step\":\"%s\",\"flight_seconds\":%.3f,\"frames\":%d,"
                  "\"balloons_left\":%d,\"ball\":[%.1f,%.1f],\"path\":[",
                  level, r.result.c_str(), r.step.c_str(), r.flightSeconds, r.frames, r.balloonsLeft,
                  r.ballEnd.x, r.ballEnd.y);
    std::string out = head;
    for (size_t i = 0; i < r.path.size(); ++i) {
        // The comma goes before every point but the first, so an empty path gives [] and two
        // points give [[..],[..]].
        if (i) out += ',';
        out += '[' + std::to_string(r.path[i].x) + ',' + std::to_string(r.path[i].y) + ']';
    }
    out += "]}";
    return out;
}

}  // namespace vorbel
