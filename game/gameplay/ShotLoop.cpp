/*
 * Runs one attempt as a state machine on step: Begin prepares the level and enters Aim, a drag
 * moves the ball and draws its curve, the release enters Start, and Lose or Win ends the flight.
 * The host's Update brings touches and the bounds check, while its FixedUpdate moves the level and
 * records the path. Outcomes go back through the listener in the ShotDef, so nothing here opens a
 * dialog. Level objects find the current loop through Live, which reads a list shared by all
 * loops.
 */
#include "game/gameplay/ShotLoop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/gameplay/Aiming.h"
#include "game/gameplay/PlayEffects.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/shell/DialogManager.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kWinToResult = 1.0f;  // last balloon -> the host hears of the win

// Living loops, the newest (made or begun last) at the back: when it goes, the one
// before it is live again.
std::vector<ShotLoop*>& Loops() {
    static auto* loops = new std::vector<ShotLoop*>();  // never destroyed: loops may outlive static teardown
    return *loops;
}
// Erasing before pushing keeps each loop in the list once. With A made, then B, then A begun
// again, the order turns from A, B into B, A, and Live gives A.
void MakeNewest(ShotLoop* loop) {
    auto& loops = Loops();
    loops.erase(std::remove(loops.begin(), loops.end(), loop), loops.end());
    loops.push_back(loop);
}
}  // namespace

ShotLoop::ShotLoop() {
    MakeNewest(this);
}

// Erases by value, not from the back, so loops may die in any order.
ShotLoop::~ShotLoop() {
    auto& loops = Loops();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

ShotLoop* ShotLoop::Live() {
    return Loops().empty() ? nullptr : Loops().back();
}

// Null before Begin and after Clear, so callers test the result.
Node* ShotLoop::ball() const {
    engine::Rigidbody2D* rb = playerRb.get();
    return rb ? rb->node() : nullptr;
}

StartBall* ShotLoop::startBall() const {
    Node* b = ball();
    return b ? b->GetComponent<StartBall>() : nullptr;
}

// Works on the views of the def_ still held. The pool holds plain pointers to children of aimView,
// so it is emptied together with them; a pointer left behind would dangle and DrawAimCurve would
// hand it out.
void ShotLoop::Clear() {
    if (Node* m = mark.get()) Node::DestroyImmediate(m);
    if (Node* l = line.get()) Node::DestroyImmediate(l);
    // Walks from the last child to the first, so removing one does not shift the indices still to
    // come.
    if (Node* view = def_.aimView)
        for (size_t i = view->childCount(); i-- > 0;) Node::DestroyImmediate(view->GetChild(i));
    mark.reset();
    line.reset();
    cacheAimDots.clear();
    playerRb.reset();
    levelCompo = nullptr;
    dots.clear();
    step = stepBeforePause = GameStep::None;
    elapsed = fixedElapsed = shootStartTime = hintStartTime = lastDotTime = 0;
    lastDrawPos = {};
    startTouchLocation = {};
    hasTouch = false;
}

bool ShotLoop::Begin(const ShotDef& def) {
    // Must come before def_ is replaced: Clear empties the old aim view, which can no longer be
    // reached once the new description is in.
    Clear();
    def_ = def;
    tunables = def.tunables;
    // Live from here on, so level objects reach it even before the first frame.
    MakeNewest(this);
    step = GameStep::None;
    levelCompo = def.level ? def.level->GetComponent<VorbelLevelComponent>() : nullptr;
    // After a failure levelCompo is null and step stays None, so Update does nothing and
    // FixedUpdate moves no level.
    if (!def.gameView || !levelCompo) {
        levelCompo = nullptr;
        engine::Log::Error("ShotLoop: no play area or no level behaviour");
        return false;
    }
    levelCompo->Init();
    playerRb = levelCompo->GetStartRigidBody();
    Node* b = ball();
    if (!b) {
        levelCompo = nullptr;
        engine::Log::Error("ShotLoop: the level has no ball");
        return false;
    }
    const engine::Template* tag = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/StartTag");
    Node* m = tag ? tag->Instantiate(def.gameView) : nullptr;
    // A bare node stands in when the template gives none, because aiming depends on the mark:
    // without it TouchMoved returns early and GetVelocity gives zero.
    if (!m) m = Node::Create("StartTag", def.gameView);
    // A try host may place its level anywhere in the play area; the play scene's level
    // sits at the play area's origin, where the ball's local position is exact.
    Vec3 at =
        def.mode == ShotMode::Try ? def.gameView->InverseTransformPoint(b->position()) : b->localPosition();
    m->SetLocalPosition(at);
    // Sibling order is drawing order: the mark goes beneath everything in the play area, and the
    // ball is later put on top of its own siblings.
    m->SetAsFirstSibling();
    m->SetLocalScale(1.0f);
    mark = m;
    lastDrawPos = b->localPosition();
    b->SetAsLastSibling();
    // Continuous collision keeps a fast ball from passing through a thin collider between two
    // physics steps.
    playerRb->SetContinuous(true);
    dotPrefab = engine::TemplateLibrary::Get().Load("Prefabs/Dot");
    linePrefab = engine::TemplateLibrary::Get().Load("Prefabs/Line");
    bounds_ = aiming::GrowBounds(def.gameView->rect());
    dots.clear();
    step = GameStep::Aim;
    return true;
}

// ----------------------------------------------------------------- frames

void ShotLoop::Update(float dt) {
    // An open dialog holds back touches, the flight clock and the bounds check together. Since
    // elapsed grows only in Start, it measures flight and not aiming.
    if (step == GameStep::Aim) {
        if (!DialogManager::Instance().HasDialog()) StartTouch();
    } else if (step == GameStep::Start) {
        if (!DialogManager::Instance().HasDialog()) {
            elapsed += dt;
            StartTouch();
            CheckGameOver();
        }
    }
}

// Level movers run while aiming and flying, and stop after the end except in a try. Only the
// recording modes keep a path, and only during the flight.
void ShotLoop::FixedUpdate(float dt) {
    fixedElapsed += dt;
    bool moving = step == GameStep::Start || step == GameStep::Aim || def_.mode == ShotMode::Try;
    if (step == GameStep::Start && Records()) RecordPath();
    if (moving && levelCompo) levelCompo->OnUpdate(dt);
}

// Two clocks are used: elapsed limits the total length, fixedElapsed the spacing of the dots. With
// a hintTime of 2, recording stops once more than 2 seconds have passed since the release.
void ShotLoop::RecordPath() {
    Node* b = ball();
    if (!b || elapsed - hintStartTime > Progression().Run().hintTime) return;
    Vec3 pos = b->localPosition();
    if (!aiming::ShouldRecord(pos, lastDrawPos, fixedElapsed, lastDotTime)) return;
    lastDotTime = fixedElapsed;
    lastDrawPos = pos;
    if (def_.mode == ShotMode::HintRecording) DrawDot(pos);
    dots.push_back(aiming::Truncate(pos));
}

// ----------------------------------------------------------------- pause

void ShotLoop::Pause() {
    engine::Engine::Get().time().timeScale = 0;
    // The early return protects stepBeforePause. A second Pause would otherwise store Pause there,
    // and Resume could not get back to the real step.
    if (step == GameStep::Pause) return;
    stepBeforePause = step;
    step = GameStep::Pause;
}

void ShotLoop::Resume() {
    engine::Engine::Get().time().timeScale = 1;
    // Time always runs again, but the step changes only when paused, so an extra Resume does not
    // bring back an old step.
    if (step == GameStep::Pause) step = stepBeforePause;
}

// ----------------------------------------------------------------- touches

void ShotLoop::StartTouch() {
    // hasTouch lives in the loop because a drag spans many frames. Touches are dispatched during
    // the flight too, but the handlers act on them only in Aim.
    aiming::DispatchTouches(
        hasTouch, [this](Vec2 p) { return TouchBegan(p); }, [this](Vec2 p) { TouchMoved(p); },
        [this] { TouchEnded(); });
}

bool ShotLoop::TouchBegan(Vec2 screen) {
    const engine::Input& input = engine::Engine::Get().input();
    // The control test uses the first finger, as touch devices report it.
    Vec2 probe = input.touchCount() > 0 ? input.GetTouch(0).position : screen;
    if (input.IsPointerOverControl(probe)) return false;
    if (step != GameStep::Aim) return true;
    if (def_.listener) def_.listener->OnAimBegan();
    // A static body stays where the drag puts it, with no pull from gravity or contacts.
    // TouchEnded makes it dynamic again.
    if (auto* rb = playerRb.get()) rb->SetBodyType(engine::BodyType::Static);
    // Kept in play-area units, so the drag is a difference between two local points and the finger
    // need not start on the ball.
    startTouchLocation = aiming::ScreenToLocal(def_.gameView, screen);
    return true;
}

void ShotLoop::TouchMoved(Vec2 screen) {
    if (step != GameStep::Aim) return;
    Node* b = ball();
    Node* m = mark.get();
    if (!b || !m) return;
    Vec2 delta = aiming::ScreenToLocal(def_.gameView, screen) - startTouchLocation;
    Vec2 start = m->localPosition().xy();
    Vec2 end = aiming::DragEnd(start, delta, tunables.LINE_LEN);
    // The ball moves first, because GetVelocity derives the shot from the ball's offset to the
    // mark.
    b->SetLocalPosition({end.x, end.y, 0});
    DrawAimCurve(GetVelocity());
    if (b->parent()) line = aiming::PlaceLine(line.get(), linePrefab, b->parent(), start, end);
}

// Releases the shot. The velocity is read from the mark and the ball first, then the body turns
// dynamic before the velocity is set, since a static body does not move.
void ShotLoop::TouchEnded() {
    if (step != GameStep::Aim) return;
    Node* b = ball();
    engine::Rigidbody2D* rb = playerRb.get();
    if (!b || !rb) return;
    if (Node* l = line.get()) Node::Destroy(l);
    line.reset();
    Vec3 v = GetVelocity();
    rb->SetBodyType(engine::BodyType::Dynamic);
    rb->SetVelocity(v.xy());
    if (StartBall* sb = startBall()) sb->Shoot(tunables.LINE_MULTI);
    // The play scene's hint dots go with the shot; a try keeps what its host drew.
    if (def_.mode != ShotMode::Try) RemoveDotView();
    HideAimCurve();
    step = GameStep::Start;
    hintStartTime = elapsed;
    shootStartTime = fixedElapsed;
    if (Records()) {
        // Drops the hint line loaded earlier, so dots holds only this flight. The path opens with
        // the release point, and the spacing clock restarts there.
        dots.clear();
        lastDotTime = fixedElapsed;
        lastDrawPos = b->localPosition();
        if (def_.mode == ShotMode::HintRecording) DrawDot(lastDrawPos);
        dots.push_back(aiming::Truncate(lastDrawPos));
    }
    // Stored in the run, not in the loop, so it survives a scene reload; DrawLastStartBall reads
    // it in the next attempt.
    Progression().Run().lastRememberPos = b->localPosition();
    if (Node* m = mark.get()) m->SetActive(false);
}

Vec3 ShotLoop::GetVelocity() const {
    Node* b = ball();
    Node* m = mark.get();
    if (!b || !m) return {};
    return aiming::GetVelocity(m->localPosition(), b->localPosition(), tunables.LINE_LEN,
                               tunables.LINE_MULTI);
}

// ----------------------------------------------------------------- dots

void ShotLoop::DrawAimCurve(Vec3 velocity) {
    // Every shown dot goes back to the pool before new ones are taken. If 10 were shown and the
    // new curve needs 8, 8 are reused and 2 stay hidden; new nodes are made only when the pool
    // runs dry.
    HideAimCurve();
    Node* b = ball();
    Node* m = mark.get();
    if (!b || !m || !def_.aimView) return;
    float g = engine::PhysicsWorld::Get().gravity().y;
    for (const Vec3& p : aiming::AimDotPositions(velocity, m->position(), b->position(), g)) {
        Node* dot = nullptr;
        if (cacheAimDots.empty()) {
            dot = dotPrefab ? dotPrefab->Instantiate(def_.aimView) : Node::Create("Dot", def_.aimView);
            if (!dot) return;
            dot->SetLocalScale(aiming::kAimDotScale);
        } else {
            dot = cacheAimDots.back();
            cacheAimDots.pop_back();
            dot->SetActive(true);
        }
        dot->SetPosition(p);
    }
}

void ShotLoop::HideAimCurve() {
    // Treats all children of the aim view as aim dots, as Clear does, so the host must keep
    // nothing else in it.
    Node* view = def_.aimView;
    if (!view) return;
    for (size_t i = view->childCount(); i-- > 0;) {
        Node* dot = view->GetChild(i);
        // A dot already hidden is already in the pool; pooling it twice would hand the
        // same node out twice.
        if (!dot->activeSelf()) continue;
        cacheAimDots.push_back(dot);
        dot->SetActive(false);
    }
}

void ShotLoop::DrawDot(Vec3 localPosition) {
    if (!def_.dotView) return;
    Node* dot = dotPrefab ? dotPrefab->Instantiate(def_.dotView) : Node::Create("Dot", def_.dotView);
    if (!dot) return;
    dot->SetLocalPosition(localPosition);
    dot->SetLocalScale(1.0f);
}

void ShotLoop::DrawDots(const std::vector<PointConfig>& points) {
    for (const PointConfig& p : points) DrawDot({static_cast<float>(p.x), static_cast<float>(p.y), 0});
}

void ShotLoop::RemoveDotView() {
    Node* view = def_.dotView;
    if (!view) return;
    for (size_t i = view->childCount(); i-- > 0;) Node::Destroy(view->GetChild(i));
}

// ----------------------------------------------------------------- end of the attempt

void ShotLoop::CheckGameOver() {
    Node* b = ball();
    if (aiming::LeftPlayBounds(bounds_, b, levelCompo)) Lose(b);
}

// Only a flight can be lost, or aiming when forced. The step becomes End before the listener is
// called, so a thorn hit followed by a bounds check reports a single loss.
bool ShotLoop::Lose(Node* obj, bool force) {
    engine::Log::Info("TurnToGameLose");
    if (!(step == GameStep::Start || (force && step == GameStep::Aim))) return false;
    step = GameStep::End;
    if (def_.listener) def_.listener->OnLost(obj);
    return true;
}

void ShotLoop::Win() {
    // A ball that has already lost cannot win, and a second call does nothing.
    if (step != GameStep::Start) return;
    step = GameStep::Win;
    aiming::FreezeBall(startBall(), playerRb.get());
    if (def_.listener) def_.listener->OnLastBalloon();
    ShotListener* listener = def_.listener;
    // Captures the listener and a weak pointer instead of this. The pointer expires with the loop,
    // so a call that fires later does not reach a host that went with it.
    engine::Tweens::DelayedCall(def_.owner, kWinToResult, [listener, alive = std::weak_ptr<char>(alive_)] {
        if (listener && !alive.expired()) listener->OnWon();
    });
}

void ShotLoop::OnMeetObstacle(Vec2 worldPos) {
    effects::ContactSparks(ball(), worldPos);
}

void ShotLoop::OnDestroyBalloon(Node* balloon) {
    if (levelCompo) levelCompo->DestroyBalloon(balloon);
}

void ShotLoop::UseItem(ItemType item) {
    if (def_.listener) def_.listener->OnItem(item);
}

}  // namespace vorbel
