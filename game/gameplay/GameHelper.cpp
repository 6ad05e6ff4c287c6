/*
 * Relays what level objects report or ask to the shot loop that is live at that moment, looked up
 * again through ShotLoop::Live() on every such call, so no loop pointer is kept here. With no live
 * loop, events and item uses are dropped and queries fall back to a default. The level id is the
 * exception: it comes from the run's progression state, not the loop. Display nodes can also come
 * from hooks that a host scene puts into the two shared DisplayHost objects.
 */
#include "game/gameplay/GameHelper.h"

#include "engine/core/Log.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/gameplay/ShotLoop.h"

namespace vorbel {

bool GameHelper::IsShooted() {
    ShotLoop* loop = ShotLoop::Live();
    return loop && loop->IsShooted();
}

void GameHelper::OnMeetObstacle(engine::Vec2 worldPos) {
    if (ShotLoop* loop = ShotLoop::Live()) loop->OnMeetObstacle(worldPos);
}

void GameHelper::OnDestroyBalloon(engine::Node* balloon) {
    if (ShotLoop* loop = ShotLoop::Live()) loop->OnDestroyBalloon(balloon);
}

void GameHelper::OnGameFailed(engine::Node* ball) {
    if (ShotLoop* loop = ShotLoop::Live()) loop->Lose(ball);
}

void GameHelper::OnGameSuccess() {
    if (ShotLoop* loop = ShotLoop::Live()) loop->Win();
}

// Without a live loop this reads a default-built ShotTunables, so callers get a usable multiplier
// instead of zero.
float GameHelper::GetSprintMulti() {
    ShotLoop* loop = ShotLoop::Live();
    return loop ? loop->tunables.SPRING_MULTI : ShotTunables{}.SPRING_MULTI;
}

float GameHelper::GetChangeSpeedMulti() {
    ShotLoop* loop = ShotLoop::Live();
    return loop ? loop->tunables.CHANGE_SPEED_MULTI : ShotTunables{}.CHANGE_SPEED_MULTI;
}

namespace {
void UseItem(ItemType item) {
    if (ShotLoop* loop = ShotLoop::Live()) loop->UseItem(item);
}
}  // namespace

void GameHelper::ShowHint() {
    UseItem(ItemType::HINT);
}
void GameHelper::UseRemember() {
    UseItem(ItemType::REMEMBER);
}
void GameHelper::UseMagnet() {
    UseItem(ItemType::MAGNET);
}
void GameHelper::UseShield() {
    UseItem(ItemType::SHIELD);
}

// Gives 0 when the run has no level config.
int GameHelper::GetLevelId() {
    const auto& lc = Progression().Run().levelConfig;
    return lc ? lc->id : 0;
}

// Returned by reference so a scene can set or empty its hooks in place; an empty hook means that
// host offers no such node.
GameHelper::DisplayHost& GameHelper::EditorHost() {
    static DisplayHost host;
    return host;
}

GameHelper::DisplayHost& GameHelper::ReviewHost() {
    static DisplayHost host;
    return host;
}

// A loop whose description has no player does not end the search. A set host hook does, even if it
// returns null: the next host is then not asked and no error is logged.
engine::Node* GameHelper::GetPlayer() {
    ShotLoop* loop = ShotLoop::Live();
    if (loop && loop->def().player) return loop->def().player;
    if (EditorHost().player) return EditorHost().player();
    if (ReviewHost().player) return ReviewHost().player();
    engine::Log::Error("ndPlayer is null");
    return nullptr;
}

engine::Node* GameHelper::GetTrail() {
    ShotLoop* loop = ShotLoop::Live();
    if (loop && loop->def().trail) return loop->def().trail;
    if (EditorHost().trail) return EditorHost().trail();
    if (ReviewHost().trail) return ReviewHost().trail();
    engine::Log::Error("ndTrail is null");
    return nullptr;
}

// Asks neither the loop nor the review host, and returns null without logging, so callers must
// check the result.
engine::Node* GameHelper::GetSuccessEffect() {
    if (EditorHost().successEffect) return EditorHost().successEffect();
    return nullptr;
}

}  // namespace vorbel
