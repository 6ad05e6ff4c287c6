#include "game/editor/EditorComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScreenPoint.h"
#include "game/editor/DynamicEditorComponent.h"
#include "game/editor/GravityEditorComponent.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/gameplay/AntiGravity.h"
#include "game/gameplay/ElementComponent.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
namespace geo = editor_geometry;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 1.0f / kRadToDeg;
// The button row's centre keeps this distance below the arrows' centres (half an arrow,
// half the row and a margin), and half its width inside the area.
constexpr float kArrowRadius = 38;
constexpr float kButtonsGap = kArrowRadius + 44 + 12;
constexpr float kButtonsHalfWidth = 140;
constexpr float kButtonsHalfHeight = 44;

float SignOf(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

Vec2 Rotate(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

AntiGravity* Zone(Node* target, const ElementComponent* comp) {
    if (!target || !comp || !comp->config.sliced) return nullptr;
    return target->GetComponent<AntiGravity>();
}

}  // namespace

void EditorComponent::Awake() {
    grids.clear();
    gridSigns_.clear();
    if (ndScale) {
        std::vector<GridDirection*> found;
        ndScale->GetComponentsInChildren(found, true);
        for (GridDirection* g : found) {
            grids.push_back(g->node());
            Vec2 p = g->node()->localPosition().xy();
            gridSigns_.push_back({SignOf(p.x), SignOf(p.y)});
        }
    }
    arrows.clear();
    arrowSigns_.clear();
    if (ndArrows) {
        for (const auto& child : ndArrows->children()) {
            arrows.push_back(child.get());
            Vec2 p = child->localPosition().xy();
            arrowSigns_.push_back(p.x != 0 && p.y != 0 ? Vec2{SignOf(p.x), SignOf(p.y)} : Vec2{0, 0});
        }
    }
}

void EditorComponent::ShowContent() {
    SetActive(content, true);
}

void EditorComponent::HideContent() {
    SetActive(content, false);
    Release();
}

bool EditorComponent::contentShown() const {
    return content && content->activeInHierarchy();
}

void EditorComponent::InitLevelRect(const engine::Rect& rect) {
    ndLevelRect = rect;
}

void EditorComponent::InitTarget(Node* t) {
    target = engine::Ref<Node>(t);
    elementComp = t ? t->GetComponent<ElementComponent>() : nullptr;
    if (!t) return;
    targetOriginalSize = t->Size();
    startSize = geo::FrameHalfExtent(targetOriginalSize, t->localScale().xy());
    node()->SetLocalRotation(t->localRotation());
    Layout(startSize);
    editorType = elementComp ? elementComp->config.type : EditorType::Normal;
    SetActive(ndScale, editorType != EditorType::None);
    SetActive(ndCenterScale, editorType == EditorType::Normal);
}

void EditorComponent::Layout(Vec2 half) {
    lastSize = half;
    for (size_t i = 0; i < grids.size(); ++i) {
        Vec2 s = gridSigns_[i];
        grids[i]->SetLocalPosition({s.x * half.x, s.y * half.y, 0});
    }
    if (ndFrame) ndFrame->SetSize({half.x * 2, half.y * 2});
    PlaceButtons(half);
}

void EditorComponent::PlaceButtons(Vec2 half) {
    if (!ndButtons) return;
    // The row stays upright under the piece (over it near the bottom), clear of the
    // arrows, and inside the level area.
    const float angle = node()->localRotation();
    const float c = std::fabs(std::cos(angle * kDegToRad)), s = std::fabs(std::sin(angle * kDegToRad));
    const Vec2 reach{half.x + geo::kArrowOffset, half.y + geo::kArrowOffset};
    const float below = reach.x * s + reach.y * c + kButtonsGap;
    const Vec2 at = node()->localPosition().xy();
    const float H = ndLevelRect.height / 2, W = ndLevelRect.width / 2;
    // The arrows sit beyond the corners, pushed back onto the board where a corner lies
    // near its edge, so that none spills onto the palette or the title.
    for (size_t i = 0; i < arrows.size(); ++i) {
        const Vec2 sign = arrowSigns_[i];
        if (sign.x == 0) continue;
        Vec2 p = at + Rotate({sign.x * reach.x, sign.y * reach.y}, angle);
        if (W > kArrowRadius && H > kArrowRadius) {
            p.x = std::clamp(p.x, -W + kArrowRadius, W - kArrowRadius);
            p.y = std::clamp(p.y, -H + kArrowRadius, H - kArrowRadius);
        }
        const Vec2 local = Rotate(p - at, -angle);
        arrows[i]->SetLocalPosition({local.x, local.y, 0});
    }
    Vec2 want{at.x, at.y - below};
    if (want.y - kButtonsHalfHeight < -H && H > 0) want.y = at.y + below;
    if (W > kButtonsHalfWidth) want.x = std::clamp(want.x, -W + kButtonsHalfWidth, W - kButtonsHalfWidth);
    Vec2 local = Rotate(want - at, -angle);
    ndButtons->SetLocalPosition({local.x, local.y, 0});
    ndButtons->SetLocalRotation(-angle);
}

Vec2 EditorComponent::ClampToArea(Node* n, Vec2 p) const {
    engine::Rect b = Utils::GetRectTransformBounds(n);
    return geo::ClampPosition(p, {b.width, b.height}, area());
}

float EditorComponent::CheckRotation(Node* n, float angle) const {
    const float before = n->localRotation();
    n->SetLocalRotation(angle);
    if (geo::OutsideArea(Utils::GetRectTransformBounds(n), area(), true)) {
        n->SetLocalRotation(before);
        return before;
    }
    return angle;
}

float EditorComponent::PointerAngle(Vec2 screen) const {
    Vec2 world = engine::ScreenToWorldPoint(screen);
    Vec2 d = world - node()->position().xy();
    return std::atan2(d.y, d.x) * kRadToDeg;
}

void EditorComponent::Update(float) {
    auto& input = engine::Engine::Get().input();
    if (input.touchCount() == 0) return;
    const engine::Touch& t = input.GetTouch(0);
    if (DialogManager::Instance().HasDialog()) {
        // A touch that began under a dialog is never picked up later.
        if (t.phase == engine::TouchPhase::Began) finger_ = -1;
        return;
    }
    switch (t.phase) {
        case engine::TouchPhase::Began:
            finger_ = t.fingerId;
            hasTouch = TouchBegan(t.position);
            break;
        case engine::TouchPhase::Moved:
            if (hasTouch && t.fingerId == finger_) TouchMoved(t.position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            if (hasTouch && t.fingerId == finger_) TouchEnded(t.position);
            hasTouch = false;
            finger_ = -1;
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

void EditorComponent::LateUpdate(float) {
    // The frame follows its piece (dragged, or moved by the scene).
    if (Node* t = target.get()) {
        node()->SetLocalPosition(t->localPosition());
        if (contentShown()) PlaceButtons(lastSize);
    }
}

bool EditorComponent::TouchBegan(Vec2 screen) {
    if (engine::Engine::Get().input().IsPointerOverControl(screen)) return false;
    auto* scene = VorbelEditorScene::Instance;
    if (!scene) return false;
    if (contentShown() && target) {
        for (Node* grid : grids) {
            if (!grid->activeInHierarchy() || !engine::RectangleContainsScreenPoint(grid, screen)) continue;
            closestGrid = grid;
            auto* dir = grid->GetComponent<GridDirection>();
            closestGridDirection = dir ? dir->direction : MoveDirection::None;
            closestGridOffset =
                grid->localPosition().xy() - engine::ScreenPointToLocal(grid->parent(), screen);
            if (AntiGravity* zone = Zone(target.get(), elementComp)) zone->ClearDots();
            return true;
        }
        for (Node* arrow : arrows) {
            if (!arrow->activeInHierarchy() || !engine::RectangleContainsScreenPoint(arrow, screen)) continue;
            closestArrow = arrow;
            closestArrowOffset = PointerAngle(screen) - node()->localRotation();
            return true;
        }
    }
    if (Node* element = scene->GetClosestElement(screen)) {
        scene->AddToEditor(element);
        selectElement = engine::Ref<Node>(element);
        closestElementOffset =
            element->localPosition().xy() - engine::ScreenPointToLocal(element->parent(), screen);
        return true;
    }
    if (Node* start = scene->GetPlayer(screen)) {
        selectPlayer = engine::Ref<Node>(start);
        selectPlayerOffset =
            start->localPosition().xy() - engine::ScreenPointToLocal(start->parent(), screen);
        return true;
    }
    return false;
}

void EditorComponent::TouchMoved(Vec2 screen) {
    if (closestArrow && target) {
        float angle = PointerAngle(screen) - closestArrowOffset;
        float r = CheckRotation(target.get(), angle);
        node()->SetLocalRotation(r);
        target->SetLocalRotation(r);
        PlaceButtons(lastSize);
        return;
    }
    for (auto [grabbed, offset] : {std::pair{selectElement.get(), closestElementOffset},
                                   std::pair{selectPlayer.get(), selectPlayerOffset}}) {
        if (!grabbed) continue;
        Vec2 p = ClampToArea(grabbed, engine::ScreenPointToLocal(grabbed->parent(), screen) + offset);
        grabbed->SetLocalPosition({p.x, p.y, grabbed->localPosition().z});
        return;
    }
    if (closestGrid) ResizeTo(screen);
}

void EditorComponent::TouchEnded(Vec2 screen) {
    TouchMoved(screen);
    if (closestGrid)
        if (AntiGravity* zone = Zone(target.get(), elementComp)) zone->UpdateDots();
    Release();
}

void EditorComponent::Release() {
    closestGrid = nullptr;
    closestArrow = nullptr;
    selectElement = {};
    selectPlayer = {};
}

void EditorComponent::ResizeTo(Vec2 screen) {
    Node* t = target.get();
    if (!t || !closestGrid || !closestGrid->parent()) return;
    const Vec2 pointer = engine::ScreenPointToLocal(closestGrid->parent(), screen) + closestGridOffset;
    auto step = geo::Resize(closestGridDirection, closestGrid->localPosition().xy(), pointer, lastSize,
                            targetOriginalSize);
    if (!step) return;
    const bool sliced = elementComp && elementComp->config.sliced;
    const float maxScale = elementComp ? elementComp->config.maxScale : 0;
    if (maxScale > 0 && (step->factor.x > maxScale || step->factor.y > maxScale)) return;
    const engine::Vec3 before = t->localScale();
    t->SetLocalScale({step->factor.x, step->factor.y, before.z});
    if (geo::OutsideArea(Utils::GetRectTransformBounds(t), area(), false)) {
        t->SetLocalScale(before);
        return;
    }
    Layout(step->half);
    if (sliced) {
        // A sliced piece keeps its scale and takes the new size, so its border stays sharp.
        t->SetLocalScale(before);
        targetOriginalSize = {targetOriginalSize.x * step->factor.x, targetOriginalSize.y * step->factor.y};
        t->SetSize(targetOriginalSize);
    }
}

void EditorComponent::DeleteClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (auto* scene = VorbelEditorScene::Instance; scene && target) scene->RemoveElement(target.get());
}

void EditorComponent::CopyClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    auto* scene = VorbelEditorScene::Instance;
    if (!scene || !target) return;
    scene->CopyElement(target.get(), CopyPosition());
}

Vec2 EditorComponent::CopyPosition() const {
    Node* t = target.get();
    if (!t) return {};
    Vec2 step{50, 50};
    if (elementComp && elementComp->config.copyAlign) {
        engine::Rect b = Utils::GetRectTransformBounds(t);
        step = {b.width * 0.85f, b.height * 0.85f};
    }
    const Vec2 p = t->localPosition().xy();
    for (int x : xList) {
        for (int y : yList) {
            if (x == 0 && y == 0) continue;
            const Vec2 offset{step.x * static_cast<float>(x), step.y * static_cast<float>(y)};
            const Vec2 candidate = ClampToArea(t, p + offset);
            const Vec2 moved = candidate - p;
            const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > 0.8f * length) return candidate;
        }
    }
    return p;
}

void EditorComponent::DynamicEditorClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Node* t = target.get();
    if (!t || !elementComp) return;
    engine::Ref<Node> piece(t);
    if (elementComp->config.id == 1) {
        GravityEditorComponent::CreateAndPop(elementComp->gravity, [piece](bool gravity) {
            if (auto* comp = piece ? piece->GetComponent<ElementComponent>() : nullptr)
                comp->gravity = gravity;
        });
        return;
    }
    DynamicEditorComponent::CreateAndPop(elementComp->param, [piece](std::shared_ptr<const ElementParam> p) {
        if (auto* comp = piece ? piece->GetComponent<ElementComponent>() : nullptr)
            comp->param = std::move(p);
    });
}

}  // namespace vorbel
