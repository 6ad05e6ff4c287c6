#include "game/gameplay/GameComponent.h"
#include "game/progression/GameMan.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/gameplay/Aiming.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/gameplay/PlayEffects.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

GameComponent* GameComponent::Instance = nullptr;

namespace {
constexpr float kWinToResult = 1.0f;
constexpr float kResultToCallback = 1.0f;
}  // namespace

Node* GameComponent::ball() const {
    engine::Rigidbody2D* rb = playerRb.get();
    return rb ? rb->node() : nullptr;
}

void GameComponent::Start() {
    Instance = this;
}

void GameComponent::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameComponent::Destroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameComponent::Init(Node* levelView, Node* dotView, Node* aimView, Node* gameView, EndCallback end) {
    // Live from Init on, so GameHelper reaches it even before its first frame.
    Instance = this;
    endCallback = std::move(end);
    ndGameView = gameView;
    ndDotView = dotView;
    ndAimView = aimView;
    if (!gameView || !levelView) {
        engine::Log::Error("GameComponent: no play area or level");
        return false;
    }
    gameRect = aiming::GrowBounds(gameView->rect());
    levelCompo = levelView->GetComponent<VorbelLevelComponent>();
    if (!levelCompo) {
        engine::Log::Error("GameComponent: the level has no level behaviour");
        return false;
    }
    levelCompo->Init();
    playerRb = levelCompo->GetStartRigidBody();
    Node* b = ball();
    if (!b) {
        engine::Log::Error("GameComponent: the level has no ball");
        levelCompo = nullptr;
        return false;
    }
    const engine::Template* tag = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/StartTag");
    Node* mark = tag ? tag->Instantiate(gameView) : Node::Create("StartTag", gameView);
    mark->SetLocalPosition(gameView->InverseTransformPoint(b->position()));
    mark->SetAsFirstSibling();
    mark->SetLocalScale(1.0f);
    ndStartBall = mark;
    lastDrawPos = b->localPosition();
    b->SetAsLastSibling();
    playerRb->SetContinuous(true);
    dotPrefab = engine::TemplateLibrary::Get().Load("Prefabs/Dot");
    linePrefab = engine::TemplateLibrary::Get().Load("Prefabs/Line");
    dots.clear();
    gameStep = GameStep::Aim;
    return true;
}

void GameComponent::DrawHintLines(const std::vector<PointConfig>& hintLines) {
    if (!ndDotView) return;
    for (const PointConfig& p : hintLines) {
        Node* dot = dotPrefab ? dotPrefab->Instantiate(ndDotView) : Node::Create("Dot", ndDotView);
        if (!dot) continue;
        dot->SetLocalPosition({static_cast<float>(p.x), static_cast<float>(p.y), 0});
        dot->SetLocalScale(1.0f);
    }
}

void GameComponent::Update(float dt) {
    if (gameStep == GameStep::Aim) {
        if (!Links().HasDialog()) StartTouch();
    } else if (gameStep == GameStep::Start) {
        if (!Links().HasDialog()) {
            elpasedTime += dt;
            StartTouch();
            CheckGameOver();
        }
    }
}

void GameComponent::FixedUpdate(float dt) {
    if (levelCompo) levelCompo->OnUpdate(dt);
    fixedElpasedTime += dt;
    if (gameStep != GameStep::Start) return;
    Node* b = ball();
    if (!b || elpasedTime - hintStartTime > GameMan::Instance().hintTime) return;
    Vec3 pos = b->localPosition();
    if (!aiming::ShouldRecord(pos, lastDrawPos, fixedElpasedTime, lastDotTime)) return;
    lastDotTime = fixedElpasedTime;
    lastDrawPos = pos;
    dots.push_back(aiming::Truncate(pos));
}

void GameComponent::StartTouch() {
    aiming::DispatchTouches(
        hasTouch, [this](Vec2 p) { return TouchBegan(p); }, [this](Vec2 p) { TouchMoved(p); },
        [this] { TouchEnded(); });
}

bool GameComponent::TouchBegan(Vec2 screen) {
    const engine::Input& input = engine::Engine::Get().input();
    Vec2 probe = input.touchCount() > 0 ? input.GetTouch(0).position : screen;
    if (input.IsPointerOverControl(probe)) return false;
    if (gameStep != GameStep::Aim) return true;
    if (auto* rb = playerRb.get()) rb->SetBodyType(engine::BodyType::Static);
    startTouchLocation = aiming::ScreenToLocal(ndGameView, screen);
    return true;
}

Vec3 GameComponent::GetVelocity() const {
    Node* b = ball();
    Node* mark = ndStartBall.get();
    if (!b || !mark) return {};
    return aiming::GetVelocity(mark->localPosition(), b->localPosition(), LINE_LEN, LINE_MULTI);
}

void GameComponent::DrawShootAimLine(Vec3 v) {
    if (!ndAimView) return;
    // The try does without the pool: every move draws nine new dots.
    for (size_t i = ndAimView->childCount(); i-- > 0;) Node::DestroyImmediate(ndAimView->GetChild(i));
    Node* b = ball();
    Node* mark = ndStartBall.get();
    if (!b || !mark) return;
    float g = engine::PhysicsWorld::Get().gravity().y;
    for (const Vec3& p : aiming::AimDotPositions(v, mark->position(), b->position(), g)) {
        Node* dot = dotPrefab ? dotPrefab->Instantiate(ndAimView) : Node::Create("Dot", ndAimView);
        if (!dot) continue;
        dot->SetLocalScale(aiming::kAimDotScale);
        dot->SetPosition(p);
    }
}

void GameComponent::TouchMoved(Vec2 screen) {
    if (gameStep != GameStep::Aim) return;
    Node* b = ball();
    Node* mark = ndStartBall.get();
    if (!b || !mark) return;
    Vec2 delta = aiming::ScreenToLocal(ndGameView, screen) - startTouchLocation;
    Vec2 start = mark->localPosition().xy();
    Vec2 end = aiming::DragEnd(start, delta, LINE_LEN);
    b->SetLocalPosition({end.x, end.y, 0});
    DrawShootAimLine(GetVelocity());
    if (b->parent()) line = aiming::PlaceLine(line.get(), linePrefab, b->parent(), start, end);
}

void GameComponent::TouchEnded() {
    if (gameStep != GameStep::Aim) return;
    Node* b = ball();
    engine::Rigidbody2D* rb = playerRb.get();
    if (!b || !rb) return;
    if (Node* l = line.get()) Node::Destroy(l);
    line.reset();
    Vec3 v = GetVelocity();
    rb->SetBodyType(engine::BodyType::Dynamic);
    rb->SetVelocity(v.xy());
    dots.clear();
    if (auto* sb = b->GetComponent<StartBall>()) sb->Shoot(LINE_MULTI);
    if (ndAimView)
        for (size_t i = ndAimView->childCount(); i-- > 0;) Node::Destroy(ndAimView->GetChild(i));
    gameStep = GameStep::Start;
    hintStartTime = elpasedTime;
    lastDotTime = fixedElpasedTime;
    shootStartTime = fixedElpasedTime;
    lastDrawPos = b->localPosition();
    dots.push_back(aiming::Truncate(lastDrawPos));
    GameMan::Instance().lastRememberPos = b->localPosition();
    if (Node* mark = ndStartBall.get()) Node::Destroy(mark);
    ndStartBall.reset();
}

void GameComponent::CheckGameOver() {
    if (aiming::LeftPlayBounds(gameRect, ball(), levelCompo)) SwitchLose(false);
}

void GameComponent::SwitchLose(bool force) {
    TurnToGameLose(ball(), force);
    if (Node* mark = ndStartBall.get()) Node::Destroy(mark);
    ndStartBall.reset();
}

void GameComponent::TurnToGameLose(Node* obj, bool force) {
    engine::Log::Info("TurnToGameLose");
    if (!(gameStep == GameStep::Start || (force && gameStep == GameStep::Aim))) return;
    GameHelper& helper = GameHelper::Instance();
    if (Node* trail = helper.GetTrail()) trail->SetActive(false);
    if (Node* player = helper.GetPlayer()) player->SetActive(false);
    gameStep = GameStep::End;
    effects::DeathBurst(obj);
    Links().PlayEffect("fail");
    Links().VibrateShort();
    if (endCallback) endCallback(false, nullptr, 0);
}

void GameComponent::OnMeetObstacle(Vec2 worldPos) {
    effects::ContactSparks(ball(), worldPos);
}

void GameComponent::OnDestroyBalloon(Node* n) {
    if (levelCompo) levelCompo->DestroyBalloon(n);
}

void GameComponent::OnGameSuccess() {
    if (gameStep != GameStep::Start) return;
    gameStep = GameStep::Win;
    Node* b = ball();
    aiming::FreezeBall(b ? b->GetComponent<StartBall>() : nullptr, playerRb.get());
    engine::Tweens::DelayedCall(node(), kWinToResult, [this] { TurnToGameWin(); });
}

void GameComponent::TurnToGameWin() {
    if (GameMan::Instance().editor) return;
    GameHelper& helper = GameHelper::Instance();
    if (Node* trail = helper.GetTrail()) trail->SetActive(false);
    if (Node* fx = helper.GetSuccessEffect()) fx->SetActive(true);
    Links().PlayEffect("firework");
    engine::Tweens::DelayedCall(node(), kResultToCallback, [this] {
        if (Node* player = GameHelper::Instance().GetPlayer()) player->SetActive(false);
        if (endCallback) endCallback(true, &dots, fixedElpasedTime - shootStartTime);
    });
}

}  // namespace vorbel
