/*
 * Fills a zone with dots that drift upwards and start again near the bottom, until Stop is called.
 * The dots and their parameters sit in two lists matched by index, so both must be filled and
 * cleared together. UpdateDots only adds dots; after a size change, call ClearDots first or the
 * old ones remain.
 */
#include "game/gameplay/AntiGravity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace vorbel {

using engine::Node;

int AntiGravity::DotCount(float width, float height) {
    // A 400 by 200 zone gets 80000 / 4000 = 20 dots; a 100 by 100 one works out at 2 and is raised
    // to 10.
    return std::max(static_cast<int>(std::floor(width * height / 4000.0f)), 10);
}

void AntiGravity::Start() {
    dotPrefab = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/GravityDot");
    UpdateDots();
}

void AntiGravity::DrawParam(DotsParam& p) {
    auto& rnd = engine::Random::Global();
    p.speed = rnd.Range(0.4f * MoveSpeed, MoveSpeed);
    // Heights are measured from the zone's centre, so with maxHeight 100 a dot turns back between
    // 40 and 50.
    p.maxY = rnd.Range(0.4f * maxHeight, 0.5f * maxHeight);
}

void AntiGravity::UpdateDots() {
    engine::Vec2 size = node()->Size();
    if (auto* box = node()->GetComponent<engine::BoxCollider2D>()) box->SetSize(size);
    maxWidth = size.x - 10;
    maxHeight = size.y - 10;
    int n = DotCount(size.x, size.y);
    auto& rnd = engine::Random::Global();
    for (int i = 0; i < n; ++i) {
        Node* dot = dotPrefab ? dotPrefab->Instantiate(node()) : Node::Create("GravityDot", node());
        if (!dot) continue;
        float x = rnd.Range(-maxWidth / 2, maxWidth / 2);
        float y = rnd.Range(-maxHeight / 2, maxHeight / 2);
        dot->SetLocalPosition({x, y, 0});
        dot->SetLocalScale(1.0f);
        auto* p = dot->GetComponent<DotsParam>();
        if (!p) p = dot->AddComponent<DotsParam>();
        DrawParam(*p);
        dots.emplace_back(dot);
        dotParams.push_back(p);
    }
}

void AntiGravity::ClearDots() {
    for (auto& d : dots)
        if (Node* n = d.get()) Node::Destroy(n);
    dots.clear();
    dotParams.clear();
}

void AntiGravity::Update(float dt) {
    if (stopped) return;
    auto& rnd = engine::Random::Global();
    for (size_t i = 0; i < dots.size(); ++i) {
        Node* dot = dots[i].get();
        if (!dot) continue;  // destroyed with its parameters
        DotsParam* p = dotParams[i];
        engine::Vec3 pos = dot->localPosition();
        pos.y += p->speed * dt;
        if (pos.y > p->maxY) {
            // Restarting within a band, with newly drawn parameters, keeps the dots from falling
            // into step.
            pos.y = rnd.Range(-0.5f * maxHeight, -0.3f * maxHeight);
            DrawParam(*p);
        }
        dot->SetLocalPosition(pos);
    }
}

}  // namespace vorbel
