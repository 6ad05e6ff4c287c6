#include "game/gameplay/HeadlessPlay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiComponents.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/Aiming.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/gameplay/RegisterGameplay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/progression/GameMan.h"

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
}  // namespace

void PrepareHeadlessPlay() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterGameplayComponents();
}

std::optional<ShotResult> PlayShot(const ShotRequest& request, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ShotResult> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    PrepareHeadlessPlay();
    Engine& E = Engine::Get();
    E.Reset();
    if (!engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(request.level)))
        return fail("no built-in level " + std::to_string(request.level));
    if (request.freshProfile) {
        // A new profile in memory for every attempt: the stored one (items switched on,
        // the player's level) would change the result.
        auto& store = engine::KeyValueStore::Default();
        store.Close();
        store.Open(":memory:");
    }
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
    GameMan& progress = GameMan::Instance();
    progress.currentLevel = request.level;
    progress.lastRememberPos = {};
    if (!E.scenes().LoadSceneNow("Vorbel_GameScene")) return fail("no scene Vorbel_GameScene");
    E.RunFrames(2, kFrame);
    VorbelGameScene* scene = VorbelGameScene::Instance;
    if (!scene || scene->failedToLoad() || !scene->ball() || !scene->ndStartBall)
        return fail("level " + std::to_string(request.level) + " cannot be played");

    Vec2 drag = request.drag;
    if (request.fromHint) {
        const auto& hint = scene->config.hintLines;
        if (hint.empty()) return fail("level " + std::to_string(request.level) + " has no hint line");
        Vec2 mark = scene->ndStartBall->localPosition().xy();
        drag = Vec2{static_cast<float>(hint.front().x), static_cast<float>(hint.front().y)} - mark;
    }

    // Play-area units to screen pixels through the play area's world transform.
    Node* view = scene->ndGameView;
    auto toScreen = [&](Vec2 local) {
        engine::Vec3 world = view->TransformPoint({local.x, local.y, 0});
        return E.camera().WorldToScreen(world.xy());
    };
    Vec2 mark = scene->ndStartBall->localPosition().xy();
    E.input().Press(kFinger, toScreen(mark));
    E.Step(kFrame);
    for (int k = 1; k <= kDragMoves; ++k) {
        E.input().Move(kFinger, toScreen(mark + drag * (static_cast<float>(k) / kDragMoves)));
        E.Step(kFrame);
    }
    E.input().Release(kFinger, toScreen(mark + drag));
    E.Step(kFrame);

    ShotResult r;
    Node* ball = scene->ball();
    engine::Vec3 last = ball ? ball->localPosition() : engine::Vec3{};
    engine::Vec3 lastDot = last;
    float lastDotTime = 0;
    float t = 0;
    r.path.push_back(aiming::Truncate(last));
    int winFrames = -1;
    int frames = 0;
    for (; frames < request.maxFrames; ++frames) {
        if (VorbelGameScene::Instance != scene) break;  // the scene reloaded
        GameStep step = scene->gameStep;
        if (step == GameStep::End) break;
        if (step == GameStep::Win) {
            if (winFrames < 0) winFrames = 0;
            if (++winFrames > kWinRecordFrames) break;
        }
        E.Step(kFrame);
        t += kFrame;
        if (Node* b = scene->ball()) {
            last = b->localPosition();
            if (scene->gameStep == GameStep::Start && t <= progress.hintTime &&
                aiming::ShouldRecord(last, lastDot, t, lastDotTime)) {
                lastDot = last;
                lastDotTime = t;
                r.path.push_back(aiming::Truncate(last));
            }
        }
    }
    r.frames = frames;
    if (VorbelGameScene::Instance == scene) {
        r.step = GameStepName(scene->gameStep);
        r.flightSeconds = scene->elpasedTime;
        if (scene->levelCompo)
            for (const auto& b : scene->levelCompo->GetBalloons())
                if (b) ++r.balloonsLeft;
        r.result = scene->gameStep == GameStep::Win   ? "win"
                   : scene->gameStep == GameStep::End ? "lose"
                                                      : "timeout";
    } else {
        r.step = "None";
        r.result = "timeout";
    }
    r.ballEnd = last.xy();
    E.Reset();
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
