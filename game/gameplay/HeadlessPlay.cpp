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

std::optional<ShotResult> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// A fresh engine, configuration and (unless asked otherwise) profile.
void StartAttempt(const ShotRequest& request) {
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
    Progression().Run().lastRememberPos = {};
}

// Presses at the mark, drags in a few moves and releases, one frame each.
void InjectDrag(Node* view, Vec2 mark, Vec2 drag) {
    Engine& E = Engine::Get();
    auto toScreen = [&](Vec2 local) {
        engine::Vec3 world = view->TransformPoint({local.x, local.y, 0});
        return E.camera().WorldToScreen(world.xy());
    };
    E.input().Press(kFinger, toScreen(mark));
    E.Step(kFrame);
    for (int k = 1; k <= kDragMoves; ++k) {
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
    r.path.push_back(aiming::Truncate(last));
    int frames = 0;
    for (; frames < request.maxFrames && !done(); ++frames) {
        E.Step(kFrame);
        t += kFrame;
        if (Node* now = ball()) {
            last = now->localPosition();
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

int CountBalloons(const VorbelLevelComponent* level) {
    int n = 0;
    if (level)
        for (const auto& b : level->GetBalloons()) n += b ? 1 : 0;
    return n;
}

std::optional<ShotResult> PlayBuiltIn(const ShotRequest& request, std::string* error) {
    Engine& E = Engine::Get();
    std::string name = "level " + std::to_string(request.level);
    if (!engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(request.level)))
        return Fail(error, "no built-in " + name);
    Progression().Run().currentLevel = request.level;
    if (!E.scenes().LoadSceneNow("Vorbel_GameScene")) return Fail(error, "no scene Vorbel_GameScene");
    E.RunFrames(2, kFrame);
    VorbelGameScene* scene = VorbelGameScene::Instance;
    if (!scene || scene->failedToLoad() || !scene->ball() || !scene->ndStartBall)
        return Fail(error, name + " cannot be played");
    Vec2 mark = scene->ndStartBall->localPosition().xy();
    Vec2 drag = request.drag;
    if (request.fromHint) {
        const auto& hint = scene->config.hintLines;
        if (hint.empty()) return Fail(error, name + " has no hint line");
        drag = Vec2{static_cast<float>(hint.front().x), static_cast<float>(hint.front().y)} - mark;
    }
    InjectDrag(scene->ndGameView, mark, drag);

    ShotResult r;
    int winFrames = 0;
    auto live = [scene] { return VorbelGameScene::Instance == scene; };
    RunFlight(
        request, r, [&] { return live() ? scene->ball() : nullptr; },
        [&] { return live() && scene->gameStep == GameStep::Start; },
        [&] {
            if (!live() || scene->gameStep == GameStep::End) return true;
            // A win is reported once it is recorded, 1 s after the last balloon.
            return scene->gameStep == GameStep::Win && ++winFrames > kWinRecordFrames;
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
    }
    return r;
}

// The editor's try: the level built from content, played by the try-play component.
std::optional<ShotResult> PlayContent(const ShotRequest& request, std::string* error) {
    Engine& E = Engine::Get();
    auto& scenes = E.scenes();
    if (!scenes.Has(kTryScene)) {
        scenes.Register(kTryScene, [](engine::Scene& s) {
            auto canvas = std::make_unique<Node>("Canvas");
            canvas->SetSizeDelta({720, 1280});
            canvas->SetLocalScale(0.01f);
            Node* gameView = Node::Create("GameView", s.AddRoot(std::move(canvas)));
            gameView->SetSizeDelta({kPlayAreaWidth, kPlayAreaHeight});
            Node::Create("DotView", gameView);
            Node::Create("AimView", gameView);
        });
    }
    scenes.LoadSceneNow(kTryScene);
    Node* gameView = scenes.FindNode("GameView");
    std::unique_ptr<Node> level =
        LevelGenerater::Instance().GetLevel(*request.content, LevelGeneratorType::Playable);
    if (!gameView || !level->GetComponent<VorbelLevelComponent>())
        return Fail(error, "the content yields no level");
    Node* levelNode = gameView->AddChild(std::move(level));
    auto* loop = gameView->AddComponent<GameComponent>();
    bool ended = false, won = false;
    float reported = 0;
    if (!loop->Init(levelNode, gameView->Find("DotView"), gameView->Find("AimView"), gameView,
                    [&](bool success, const std::vector<PointConfig>*, float time) {
                        ended = true;
                        won = success;
                        reported = time;
                    }))
        return Fail(error, "the content has no ball");
    E.RunFrames(2, kFrame);
    Node* mark = loop->ndStartBall.get();
    if (!mark) return Fail(error, "the content cannot be played");
    Vec2 drag = request.drag;
    if (request.fromHint) {
        auto data = ParseLevelContent(*request.content);
        if (!data || !data->hints || data->hints->empty()) return Fail(error, "the content has no hint line");
        const PointConfig& release = data->hints->front();
        drag =
            Vec2{static_cast<float>(release.x), static_cast<float>(release.y)} - mark->localPosition().xy();
    }
    InjectDrag(gameView, mark->localPosition().xy(), drag);

    ShotResult r;
    RunFlight(
        request, r, [&] { return loop->ball(); }, [&] { return loop->gameStep == GameStep::Start; },
        [&] { return ended; });
    r.step = GameStepName(loop->gameStep);
    r.flightSeconds = won ? reported : loop->elpasedTime;
    r.balloonsLeft = CountBalloons(loop->levelCompo);
    r.result = !ended ? "timeout" : won ? "win" : "lose";
    loop->Destroy();
    return r;
}

}  // namespace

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

std::optional<ShotResult> PlayShot(const ShotRequest& request, std::string* error) {
    StartAttempt(request);
    auto r = request.content ? PlayContent(request, error) : PlayBuiltIn(request, error);
    Engine::Get().Reset();
    return r;
}

std::string ShotResultJson(int level, const ShotResult& r) {
    char head[320];
    std::snprintf(head, sizeof(head),
                  "{\"level\":%d,\"result\":\"%s\",\"step\":\"%s\",\"flight_seconds\":%.3f,\"frames\":%d,"
                  "\"balloons_left\":%d,\"ball\":[%.1f,%.1f],\"path\":[",
                  level, r.result.c_str(), r.step.c_str(), r.flightSeconds, r.frames, r.balloonsLeft,
                  r.ballEnd.x, r.ballEnd.y);
    std::string out = head;
    for (size_t i = 0; i < r.path.size(); ++i) {
        if (i) out += ',';
        out += '[' + std::to_string(r.path[i].x) + ',' + std::to_string(r.path[i].y) + ']';
    }
    out += "]}";
    return out;
}

}  // namespace vorbel
