// The engine's overhead over Box2D itself. A level-like scene of N bodies (walls, static
// blocks and pegs, trigger zones, kinematic spinners and a few bouncing balls with a
// component that listens to their contacts) is built through the engine; then a bare
// b2World gets a copy of every body and fixture. Each iteration steps both worlds by the
// same number of frames, timed separately, and the counters give both costs and their
// ratio (engine / bare). Before each round the bare world's moving bodies are put where
// the engine's are, so that both do the same work.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/bench/BenchPieces.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;
using bench::Box;
using bench::Spinner;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerRound = 8;

// What a game's ball does with its contacts: counts them.
class ContactCounter : public Component {
public:
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
    void OnTriggerEnter2D(Collider2D&) override { ++hits; }
    void OnTriggerExit2D(Collider2D&) override { ++hits; }
};

// The same counting on the bare world.
class BareListener : public b2ContactListener {
public:
    int hits = 0;
    void BeginContact(b2Contact*) override { ++hits; }
    void EndContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++hits;
    }
};

// About `bodies` Box2D bodies in a closed box whose area grows with their number, so the
// density of a level is kept: per 50 bodies 2 balls, 4 spinners, 4 zones, 8 pegs and the
// rest static blocks.
void BuildScene(int bodies) {
    int cells = bodies - 4;
    int columns = std::max(2, static_cast<int>(std::ceil(std::sqrt(cells * 0.6f))));
    int rows = (cells + columns - 1) / columns;
    float w = columns * 1.2f + 1.2f, h = rows * 1.6f + 2.4f;
    Box({0, -h / 2}, {w, 0.2f});
    Box({0, h / 2}, {w, 0.2f});
    Box({-w / 2, 0}, {0.2f, h});
    Box({w / 2, 0}, {0.2f, h});
    for (int i = 0; i < cells; ++i) {
        Vec2 at{-w / 2 + 1.2f + (i % columns) * 1.2f, -h / 2 + 1.6f + (i / columns) * 1.6f};
        switch (i % 25) {
            case 0: {
                Node* ball = Node::Create("Ball");
                ball->SetPosition({at.x + 0.3f, at.y + 0.5f, 0});
                auto* circle = ball->AddComponent<CircleCollider2D>();
                circle->radius = 0.2f;
                circle->bounciness = 0.9f;
                circle->Refresh();
                auto* rb = ball->AddComponent<Rigidbody2D>();
                rb->SetContinuous(true);
                rb->SetVelocity({9.0f - (i % 7), 14.0f - (i % 5)});
                ball->AddComponent<ContactCounter>();
                break;
            }
            case 3:
            case 9:
            case 15:
            case 21: {
                Node* bar = Box(at, {1.0f, 0.1f});
                bar->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
                bar->AddComponent<Spinner>()->degreesPerSecond = 60.0f + 30 * (i % 4);
                break;
            }
            case 5:
            case 11:
            case 17:
            case 23:
                Box(at, {0.8f, 0.6f}, 0, true);
                break;
            case 1:
            case 7:
            case 13:
            case 19: {
                Node* peg = Node::Create("Peg");
                peg->SetPosition({at.x, at.y, 0});
                peg->AddComponent<CircleCollider2D>()->radius = 0.12f;
                Node* peg2 = Node::Create("Peg");
                peg2->SetPosition({at.x + 0.5f, at.y + 0.6f, 0});
                peg2->AddComponent<CircleCollider2D>()->radius = 0.12f;
                ++i;  // two pegs fill two cells
                break;
            }
            default:
                Box(at, {0.4f, 0.15f}, i * 17.0f);
                break;
        }
    }
}

// A body of the engine's world and its copy in the bare one.
struct Twin {
    b2Body* own;
    b2Body* bare;
};

// A bare world with a copy of every body of the engine's world, spinners turning at the
// speed their components give them; returns the moving bodies with their copies.
std::vector<Twin> CopyWorld(b2World& from, b2World& to) {
    std::vector<Twin> moving;
    to.SetAllowSleeping(from.GetAllowSleeping());
    to.SetContinuousPhysics(from.GetContinuousPhysics());
    // Box2D lists bodies newest first: create them oldest first, as the engine did.
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        b2Body* src = *it;
        b2BodyDef def;
        def.type = src->GetType();
        def.position = src->GetPosition();
        def.angle = src->GetAngle();
        def.linearVelocity = src->GetLinearVelocity();
        def.angularVelocity = src->GetAngularVelocity();
        def.linearDamping = src->GetLinearDamping();
        def.angularDamping = src->GetAngularDamping();
        def.bullet = src->IsBullet();
        def.fixedRotation = src->IsFixedRotation();
        def.allowSleep = src->IsSleepingAllowed();
        def.gravityScale = src->GetGravityScale();
        def.enabled = src->IsEnabled();
        if (def.type == b2_kinematicBody) {
            auto* rb = reinterpret_cast<Rigidbody2D*>(src->GetUserData().pointer);
            if (auto* spin = rb ? rb->node()->GetComponent<Spinner>() : nullptr)
                def.angularVelocity = spin->degreesPerSecond * 3.14159265f / 180;
        }
        b2Body* dst = to.CreateBody(&def);
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
            b2Fixture* f = *ft;
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            dst->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            src->GetMassData(&mass);
            dst->SetMassData(&mass);
        }
        if (def.type == b2_dynamicBody) moving.push_back({src, dst});
    }
    return moving;
}

// Puts the bare world's moving bodies where the engine's are. Bouncing balls are chaotic:
// left alone, the two worlds soon play different games (a ball resting in one, flying in
// the other), and their costs would differ for that reason alone.
void Align(const std::vector<Twin>& twins) {
    for (const Twin& t : twins) {
        t.bare->SetTransform(t.own->GetPosition(), t.own->GetAngle());
        t.bare->SetLinearVelocity(t.own->GetLinearVelocity());
        t.bare->SetAngularVelocity(t.own->GetAngularVelocity());
    }
}

void BM_EngineOverBareBox2D(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    Engine& engine = Engine::Get();
    engine.Reset();
    engine.scenes().Register("Bench", [bodies](Scene&) { BuildScene(bodies); });
    engine.scenes().LoadSceneNow("Bench");
    b2World& own = PhysicsWorld::Get().world();
    b2World bare(own.GetGravity());
    BareListener listener;
    bare.SetContactListener(&listener);
    const std::vector<Twin> twins = CopyWorld(own, bare);
    const int vi = PhysicsWorld::Get().velocityIterations, pi = PhysicsWorld::Get().positionIterations;

    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        // Both step the same frames from the same state (not timed).
        Align(twins);
        auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerRound; ++i) engine.Step(kFrame);
        auto t1 = Clock::now();
        for (int i = 0; i < kFramesPerRound; ++i) bare.Step(kFrame, vi, pi);
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    state.counters["bodies"] = own.GetBodyCount();
    state.counters["engine_us"] = engineSeconds / frames * 1e6;
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    engine.Reset();
}
BENCHMARK(BM_EngineOverBareBox2D)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
