/*
 * Prepares a level's node tree for one of two uses. For play, Init walks the whole tree and
 * collects the pieces that OnUpdate and DestroyBalloon then work from. For a still preview,
 * InitLevelList strips the moving parts instead and fills no lists.
 */
#include "game/gameplay/VorbelLevelComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/gameplay/AntiGravity.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/StartBall.h"

namespace vorbel {

using engine::Node;

namespace {
bool IsBackground(const Node* n) {
    return n->name() == "bg";
}
}  // namespace

// Clearing first keeps a repeated Init from listing the same pieces twice.
void VorbelLevelComponent::Init() {
    enemys.clear();
    balloons.clear();
    Walk(node());
}

void VorbelLevelComponent::Walk(Node* parent) {
    // Counting down means that removing a child shifts only those already visited. The test comes
    // before the decrement, so zero children end the loop without wrapping.
    for (size_t i = parent->childCount(); i-- > 0;) {
        Node* child = parent->GetChild(i);
        if (IsBackground(child)) {
            Node::Destroy(child);
            continue;
        }
        if (auto* image = child->GetComponent<engine::Image>()) image->raycastTarget = false;
        if (child->CompareTag(tags::Player()))
            startBallRigidBody = child->GetComponent<engine::Rigidbody2D>();
        if (auto* enemy = child->GetComponent<Enemy>()) {
            enemys.emplace_back(enemy);
            enemy->Init();
        }
        if (child->GetComponent<Balloon>()) balloons.emplace_back(child);
        if (child->CompareTag(tags::Obstacle())) hasThorn = true;
        Walk(child);
    }
}

void VorbelLevelComponent::OnUpdate(float dt) {
    // A destroyed enemy yields null and is skipped; its entry stays in the list.
    for (auto& e : enemys)
        if (Enemy* enemy = e.get()) enemy->OnUpdate(dt);
}

void VorbelLevelComponent::DestroyBalloon(Node* node) {
    // Dead references go too, so a balloon destroyed elsewhere cannot hold up the win: of three
    // entries, one dead and one popped, one remains.
    std::erase_if(balloons, [node](const engine::Ref<Node>& b) { return !b || b.get() == node; });
    engine::Log::Info("balloons.count:" + std::to_string(balloons.size()));
    if (balloons.empty()) GameHelper::Instance().OnGameSuccess();
}

void VorbelLevelComponent::InitLevelList() {
    Node* root = node();
    // Direct children only, unlike Walk.
    for (size_t i = root->childCount(); i-- > 0;) {
        Node* child = root->GetChild(i);
        if (IsBackground(child)) {
            Node::Destroy(child);
            continue;
        }
        if (auto* image = child->GetComponent<engine::Image>()) image->raycastTarget = false;
        if (child->CompareTag(tags::Player())) {
            if (auto* rb = child->GetComponent<engine::Rigidbody2D>()) child->RemoveComponent(rb);
            if (auto* ball = child->GetComponent<StartBall>()) child->RemoveComponent(ball);
        }
        if (child->GetComponent<Balloon>())
            if (auto* rb = child->GetComponent<engine::Rigidbody2D>()) child->RemoveComponent(rb);
        // Stopping the zone keeps its dots still in the preview.
        if (auto* anti = child->GetComponent<AntiGravity>()) anti->Stop();
    }
}

}  // namespace vorbel
