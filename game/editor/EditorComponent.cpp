/*
 * Lays an editing frame over the selected piece of a level and turns touches into moving, turning
 * and resizing it; the row of buttons deletes it, copies it or opens its dialog. Update() passes a
 * touch to TouchBegan(), which decides what is held and remembers the finger's offset from it;
 * TouchMoved() applies each position, and TouchEnded() applies the last one, records one undo step
 * and lets go. Awake() has to run before InitTarget(), since Layout() places the grips by the
 * signs collected there. New positions go through ClampToArea(), while turns and sizes are tried
 * on the piece itself and taken back if Misplaced() objects.
 */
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
#include "game/gameplay/Balloon.h"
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
// 38 + 44 + 12 = 94: half an arrow, half the row's height and the margin. The 44 must stay equal
// to kButtonsHalfHeight.
constexpr float kButtonsGap = kArrowRadius + 44 + 12;
constexpr float kButtonsHalfWidth = 140;
constexpr float kButtonsHalfHeight = 44;

// Zero stays zero, and Layout() relies on it: a grip in the middle of a side has the sign 0 on one
// axis and so stays centred there.
float SignOf(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Turns counterclockwise for positive degrees: (1, 0) by 90 gives (0, 1). With the negative angle
// it turns a level offset back into the frame's own axes.
Vec2 Rotate(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

// A dialog's OK changed that piece: one undo step.
void Changed(Node* piece) {
    // The index is looked up when the dialog answers and not when it opens, since pieces may have
    // come or gone in between. It is the same before and after the change, so it is passed twice.
    if (auto* scene = VorbelEditorScene::Instance) {
        const int i = scene->IndexOf(piece);
        scene->RecordChange(i, i);
    }
}

// Gives the zone only for a sliced piece and null in the other cases, so that callers can ask and
// act within one condition.
AntiGravity* Zone(Node* target, const ElementComponent* comp) {
    if (!target || !comp || !comp->config.sliced) return nullptr;
    return target->GetComponent<AntiGravity>();
}

}  // namespace

// Reads from the grips' and arrows' starting places which side or corner each belongs to. Entry i
// of a sign list belongs to entry i of its node list, so both are cleared and filled together.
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
            // An arrow gets a sign only if it stands in a corner. One that lies on an axis gets
            // (0, 0), and PlaceButtons() then leaves it where it is.
            arrowSigns_.push_back(p.x != 0 && p.y != 0 ? Vec2{SignOf(p.x), SignOf(p.y)} : Vec2{0, 0});
        }
    }
}

void EditorComponent::ShowContent() {
    SetActive(content, true);
}

// Letting go here stops a running gesture: further moves of the finger find nothing held and
// change nothing.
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

// Without a piece, only the two references are cleared; the frame keeps its last shape.
void EditorComponent::InitTarget(Node* t) {
    target = engine::Ref<Node>(t);
    elementComp = t ? t->GetComponent<ElementComponent>() : nullptr;
    if (!t) return;
    targetOriginalSize = t->Size();
    startSize = geo::FrameHalfExtent(targetOriginalSize, t->localScale().xy());
    // The rotation is taken over before Layout(), because PlaceButtons() at its end works from the
    // frame's angle.
    node()->SetLocalRotation(t->localRotation());
    Layout(startSize);
    // A piece without an ElementComponent is treated as Normal and gets all grips. None hides all
    // of them, and any other type hides only those under ndCenterScale.
    editorType = elementComp ? elementComp->config.type : EditorType::Normal;
    SetActive(ndScale, editorType != EditorType::None);
    SetActive(ndCenterScale, editorType == EditorType::Normal);
}

// Takes half the width and height. With (60, 40), the grip with the signs (1, 0) goes to (60, 0)
// and the frame becomes 120 by 80. The value is kept in lastSize, from which the next resize
// starts and the buttons are placed again.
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
    // How far the turned frame reaches straight down, plus the gap. With a reach of (100, 80), an
    // upright piece gives 80 + 94 = 174 and one turned by 90 degrees gives 100 + 94 = 194.
    const float below = reach.x * s + reach.y * c + kButtonsGap;
    const Vec2 at = node()->localPosition().xy();
    // Half sizes are enough, as the level area is taken to be centred on the origin: its edges are
    // at -W, W, -H and H.
    const float H = ndLevelRect.height / 2, W = ndLevelRect.width / 2;
    // The arrows sit beyond the corners, pushed back onto the board where a corner lies
    // near its edge, so that none spills onto the palette or the title.
    for (size_t i = 0; i < arrows.size(); ++i) {
        const Vec2 sign = arrowSigns_[i];
        if (sign.x == 0) continue;
        Vec2 p = at + Rotate({sign.x * reach.x, sign.y * reach.y}, angle);
        // std::clamp needs a lower bound that is not above the upper one, so an area that is not
        // set yet or is too small skips the push.
        if (W > kArrowRadius && H > kArrowRadius) {
            p.x = std::clamp(p.x, -W + kArrowRadius, W - kArrowRadius);
            p.y = std::clamp(p.y, -H + kArrowRadius, H - kArrowRadius);
        }
        // The arrows are children of the turned frame, so the corrected place has to be turned
        // back into its axes.
        const Vec2 local = Rotate(p - at, -angle);
        arrows[i]->SetLocalPosition({local.x, local.y, 0});
    }
    Vec2 want{at.x, at.y - below};
    // Example with H = 300, a piece at y = -200 and below = 174: the row would be centred at -374
    // and end at -418, under the edge at -300, so it goes above the piece, to -26.
    if (want.y - kButtonsHalfHeight < -H && H > 0) want.y = at.y + below;
    if (W > kButtonsHalfWidth) want.x = std::clamp(want.x, -W + kButtonsHalfWidth, W - kButtonsHalfWidth);
    Vec2 local = Rotate(want - at, -angle);
    ndButtons->SetLocalPosition({local.x, local.y, 0});
    // The opposite angle cancels the frame's own rotation and keeps the row upright.
    ndButtons->SetLocalRotation(-angle);
}

// Returns the nearest allowed place without moving the piece. The area comes first; a balloon is
// then also kept away from the item buttons.
Vec2 EditorComponent::ClampToArea(Node* n, Vec2 p) const {
    engine::Rect b = Utils::GetRectTransformBounds(n);
    const Vec2 inside = geo::ClampPosition(p, {b.width, b.height}, area());
    return n->GetComponent<Balloon>() ? geo::KeepOutOfItemButtons(inside, {b.width, b.height}, area())
                                      : inside;
}

// Judges the piece as it stands now, so callers set the new rotation or scale before asking.
// Turning asks with touching set to true, resizing with false.
bool EditorComponent::Misplaced(Node* n, bool touching) const {
    const engine::Rect b = Utils::GetRectTransformBounds(n);
    return geo::OutsideArea(b, area(), touching) || (n->GetComponent<Balloon>() && geo::OverItemButtons(b));
}

bool EditorComponent::Snapping() const {
    return VorbelEditorScene::Instance && VorbelEditorScene::Instance->snapOn;
}

// The bounds can only be measured on the node, so the angle is set first and taken back if the
// piece no longer fits. Either way the result is the angle the piece now has.
float EditorComponent::CheckRotation(Node* n, float angle) const {
    const float before = n->localRotation();
    n->SetLocalRotation(angle);
    if (Misplaced(n, true)) {
        n->SetLocalRotation(before);
        return before;
    }
    return angle;
}

// The angle of the line from the frame's centre to the finger, in degrees, from -180 to 180.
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
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) hasTouch = false;
        return;
    }
    switch (t.phase) {
        case engine::TouchPhase::Began:
            // The finger's id is kept because touch 0 may later be another finger, whose moves
            // must not pull the piece.
            finger_ = t.fingerId;
            // If nothing was hit this is false, and the rest of the touch is ignored.
            hasTouch = TouchBegan(t.position);
            break;
        case engine::TouchPhase::Moved:
            if (hasTouch && t.fingerId == finger_) TouchMoved(t.position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            // A cancelled touch ends like a normal one: what has been changed so far stays and is
            // recorded.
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
        // The buttons and arrows are kept inside the area by the piece's position, so they are
        // placed anew after the frame has moved.
        if (contentShown()) PlaceButtons(lastSize);
    }
}

// Tries the possible targets in a fixed order: interface controls, the selected piece's grips, its
// arrows, any piece, and last the player's start. Where they overlap, the earlier one wins. True
// means that something is held.
bool EditorComponent::TouchBegan(Vec2 screen) {
    if (engine::Engine::Get().input().IsPointerOverControl(screen)) return false;
    auto* scene = VorbelEditorScene::Instance;
    if (!scene) return false;
    if (contentShown() && target) {
        if (Node* grid = GripAt(screen)) {
            closestGrid = grid;
            auto* dir = grid->GetComponent<GridDirection>();
            closestGridDirection = dir ? dir->direction : MoveDirection::None;
            // Remembers where the finger sits relative to the grip, so that the grip does not
            // jump: with the grip at 60 and the finger at 65 the offset is -5, and a finger at 75
            // later asks for 70.
            closestGridOffset =
                grid->localPosition().xy() - engine::ScreenPointToLocal(grid->parent(), screen);
            // The zone's dots are cleared for the time of the resize; TouchEnded() has them made
            // again for the final size.
            if (AntiGravity* zone = Zone(target.get(), elementComp)) zone->ClearDots();
            return true;
        }
        for (Node* arrow : arrows) {
            if (!arrow->activeInHierarchy() || !engine::RectangleContainsScreenPoint(arrow, screen)) continue;
            closestArrow = arrow;
            // The same idea for angles: a finger at 50 degrees on a frame at 20 gives 30, and a
            // finger at 80 then turns the frame to 50.
            closestArrowOffset = PointerAngle(screen) - node()->localRotation();
            return true;
        }
    }
    if (Node* element = scene->GetClosestElement(screen)) {
        scene->AddToEditor(element);
        selectElement = engine::Ref<Node>(element);
        // Collected once per gesture, as the other pieces stand still while this one is dragged.
        CollectSnapLines(element);
        closestElementOffset =
            element->localPosition().xy() - engine::ScreenPointToLocal(element->parent(), screen);
        return true;
    }
    if (Node* start = scene->GetPlayer(screen)) {
        selectPlayer = engine::Ref<Node>(start);
        CollectSnapLines(start);
        selectPlayerOffset =
            start->localPosition().xy() - engine::ScreenPointToLocal(start->parent(), screen);
        return true;
    }
    return false;
}

Node* EditorComponent::GripAt(Vec2 screen) const {
    // Two passes: the grips' pictures first, then their (larger) touch areas.
    for (bool picture : {true, false}) {
        Node* best = nullptr;
        float bestDistance = 0;
        for (Node* grid : grids) {
            if (!grid->activeInHierarchy()) continue;
            // The picture is the grip's first child. A grip without one is passed over in the
            // first round and can still be found by its touch area in the second.
            const Node* shape = picture ? (grid->childCount() > 0 ? grid->GetChild(0) : nullptr) : grid;
            if (!shape || !engine::RectangleContainsScreenPoint(shape, screen)) continue;
            const Vec2 d = engine::WorldToScreenPoint(grid->position().xy()) - screen;
            // The squared distance is enough to find the nearest grip.
            const float distance = d.x * d.x + d.y * d.y;
            if (!best || distance < bestDistance) {
                best = grid;
                bestDistance = distance;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

void EditorComponent::CollectSnapLines(const Node* grabbed) {
    snapXs_.clear();
    snapYs_.clear();
    auto* scene = VorbelEditorScene::Instance;
    if (!scene) return;
    auto add = [&](Node* n) {
        // The grabbed piece is left out, or it would snap to its own old place.
        if (!n || n == grabbed) return;
        const engine::Rect b = Utils::GetRectTransformBounds(n);
        // Both edges and the centre count as lines: bounds from 100 with a width of 40 give 100,
        // 120 and 140.
        for (float x : {b.xMin(), b.x + b.width / 2, b.xMax()}) snapXs_.push_back(x);
        for (float y : {b.yMin(), b.y + b.height / 2, b.yMax()}) snapYs_.push_back(y);
    };
    for (Node* n : scene->elements) add(n);
    add(scene->player.get());
}

void EditorComponent::MoveGrabbed(Node* grabbed, Vec2 p) {
    auto* scene = VorbelEditorScene::Instance;
    if (Snapping()) {
        const engine::Rect b = Utils::GetRectTransformBounds(grabbed);
        // The bounds' centre can sit off the node's position (a pivot off the middle).
        const Vec2 off = Vec2{b.x + b.width / 2, b.y + b.height / 2} - grabbed->localPosition().xy();
        // The centre the bounds would have if the piece stood at p. Snapping compares edges and
        // centre, not the node's position.
        const Vec2 c = p + off;
        const geo::AxisSnap sx =
            geo::SnapToLines(c.x - b.width / 2, c.x, c.x + b.width / 2, snapXs_, geo::kSnapReach);
        const geo::AxisSnap sy =
            geo::SnapToLines(c.y - b.height / 2, c.y, c.y + b.height / 2, snapYs_, geo::kSnapReach);
        // Each axis is decided alone: a line within reach wins, otherwise the position goes to the
        // grid.
        const Vec2 want{sx.snapped ? p.x + sx.shift : geo::SnapTo(p.x, geo::kSnapGrid),
                        sy.snapped ? p.y + sy.shift : geo::SnapTo(p.y, geo::kSnapGrid)};
        // The clamp comes last, so staying inside the area takes precedence over lying on a line.
        const Vec2 q = ClampToArea(grabbed, want);
        grabbed->SetLocalPosition({q.x, q.y, grabbed->localPosition().z});
        // A line for each line the piece now lies on, while the clamp left it on the one it
        // snapped to.
        constexpr size_t kMaxLines = 4;
        // Collects the lines that an edge or the centre lies on, with 0.01 allowed for rounding.
        // Equal lines from several pieces count once, and no more than kMaxLines are written,
        // which is the size of the arrays.
        auto on = [](std::span<const float> lines, float centre, float extent, float* out) {
            size_t n = 0;
            for (float line : lines) {
                bool touches = false, known = false;
                for (float own : {centre - extent / 2, centre, centre + extent / 2})
                    touches = touches || std::fabs(line - own) < 0.01f;
                for (size_t i = 0; i < n; ++i) known = known || std::fabs(out[i] - line) < 0.01f;
                if (touches && !known && n < kMaxLines) out[n++] = line;
            }
            return n;
        };
        float xs[kMaxLines], ys[kMaxLines];
        const size_t nx =
            sx.snapped && std::fabs(q.x - want.x) < 0.01f ? on(snapXs_, q.x + off.x, b.width, xs) : 0;
        const size_t ny =
            sy.snapped && std::fabs(q.y - want.y) < 0.01f ? on(snapYs_, q.y + off.y, b.height, ys) : 0;
        // The spans point into local arrays and are valid only during this call. Without a line on
        // an axis, its span is empty.
        if (scene) scene->ShowGuides(std::span<const float>(xs, nx), std::span<const float>(ys, ny));
        return;
    }
    const Vec2 q = ClampToArea(grabbed, p);
    grabbed->SetLocalPosition({q.x, q.y, grabbed->localPosition().z});
}

void EditorComponent::TouchMoved(Vec2 screen) {
    if (closestArrow && target) {
        float angle = PointerAngle(screen) - closestArrowOffset;
        // The snap works on the frame's angle and not on the finger's, so the piece ends on a
        // multiple of kSnapAngle wherever the arrow was gripped.
        if (Snapping()) angle = geo::SnapTo(angle, geo::kSnapAngle);
        float r = CheckRotation(target.get(), angle);
        // If the turn was refused, r is the old angle; setting it on both keeps frame and piece
        // together.
        node()->SetLocalRotation(r);
        target->SetLocalRotation(r);
        PlaceButtons(lastSize);
        return;
    }
    // The piece comes before the player's start; the first one that is held is moved, and a resize
    // is not considered then.
    for (auto [grabbed, offset] : {std::pair{selectElement.get(), closestElementOffset},
                                   std::pair{selectPlayer.get(), selectPlayerOffset}}) {
        if (!grabbed) continue;
        MoveGrabbed(grabbed, engine::ScreenPointToLocal(grabbed->parent(), screen) + offset);
        return;
    }
    if (closestGrid) ResizeTo(screen);
}

// The order matters: the last position is applied first, the scale is rounded after that, the undo
// step records the finished state, and only then are the held references cleared, since
// EndGesture() still reads them.
void EditorComponent::TouchEnded(Vec2 screen) {
    TouchMoved(screen);
    if (closestGrid)
        if (AntiGravity* zone = Zone(target.get(), elementComp)) zone->UpdateDots();
    // A sliced piece changes its size and not its scale, so there is nothing to round.
    if (closestGrid && target && !(elementComp && elementComp->config.sliced)) KeepableScale(target.get());
    EndGesture();
    Release();
}

void EditorComponent::KeepableScale(Node* t) {
    // The level content keeps scales to hundredths. End on such a scale (towards smaller
    // where the nearest reaches past the area), so that what comes back after an undo or
    // a try is exactly what was checked here.
    const engine::Vec3 s = t->localScale();
    // Example: 1.237 becomes 1.24. If that is too large for the area, 1.23 is tried, and if this
    // does not fit either, the exact 1.237 is put back.
    t->SetLocalScale({RoundToHundredths(s.x), RoundToHundredths(s.y), s.z});
    if (Misplaced(t, false))
        t->SetLocalScale({std::floor(s.x * 100) / 100, std::floor(s.y * 100) / 100, s.z});
    if (Misplaced(t, false)) t->SetLocalScale(s);
    // The scale may have changed after the last layout, so the frame is fitted to it again.
    Layout(geo::FrameHalfExtent(targetOriginalSize, t->localScale().xy()));
}

void EditorComponent::EndGesture() {
    auto* scene = VorbelEditorScene::Instance;
    if (!scene) return;
    scene->HideGuides();
    // The whole gesture is one step, whatever it changed.
    const int piece = selectPlayer ? scene->SelectedIndex() : scene->IndexOf(target.get());
    // While the start is dragged the index is that of the selection, otherwise that of the framed
    // piece.
    scene->RecordChange(piece, piece);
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
    // Brought into the space of the grip's parent, the same one the grip's own position is given
    // in, so that the two can be compared.
    const Vec2 pointer = engine::ScreenPointToLocal(closestGrid->parent(), screen) + closestGridOffset;
    auto step = geo::Resize(closestGridDirection, closestGrid->localPosition().xy(), pointer, lastSize,
                            targetOriginalSize);
    if (!step) return;
    if (Snapping()) step = geo::SnapResize(*step, closestGridDirection, targetOriginalSize, geo::kSnapSize);
    const bool sliced = elementComp && elementComp->config.sliced;
    const float maxScale = elementComp ? elementComp->config.maxScale : 0;
    // A limit of 0 or less means no limit. A step beyond it is dropped as a whole and not cut down
    // to the limit.
    if (maxScale > 0 && (step->factor.x > maxScale || step->factor.y > maxScale)) return;
    const engine::Vec3 before = t->localScale();
    t->SetLocalScale({step->factor.x, step->factor.y, before.z});
    // The size is tried on the piece first. If it does not fit, the scale goes back and Layout()
    // is not reached, so the frame still matches the piece.
    if (Misplaced(t, false)) {
        t->SetLocalScale(before);
        return;
    }
    Layout(step->half);
    if (sliced) {
        // A sliced piece keeps its scale and takes the new size, so its border stays sharp.
        t->SetLocalScale(before);
        // The factors become a real size: 100 by 50 with (1.2, 1) gives 120 by 50. This is also
        // the base for the next step, whose factors would otherwise be applied to an outdated
        // size.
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

// Looks for a free direction for the copy by trying the offsets of xList and yList in order. The
// piece's own place is skipped, as the copy would hide it.
Vec2 EditorComponent::CopyPosition() const {
    Node* t = target.get();
    if (!t) return {};
    Vec2 step{50, 50};
    if (elementComp && elementComp->config.copyAlign) {
        engine::Rect b = Utils::GetRectTransformBounds(t);
        // A step of 85 percent of the bounds makes neighbouring copies overlap slightly, so that
        // they join without a gap.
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
            // A place counts only if the clamp left more than 80 percent of the way. An offset of
            // (50, 50) is about 70.7 long and needs more than 56.6; if the edge takes away the
            // whole x part, 50 remains and the next offset is tried.
            if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > 0.8f * length) return candidate;
        }
    }
    // No direction had enough room, so the copy goes onto the piece itself.
    return p;
}

void EditorComponent::DynamicEditorClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Node* t = target.get();
    if (!t || !elementComp) return;
    // The dialog answers later, when the piece may be gone, so the callbacks hold this reference
    // and test it again before use.
    engine::Ref<Node> piece(t);
    // The piece type with the id 1 has a gravity switch in place of the motion settings.
    if (elementComp->config.id == 1) {
        GravityEditorComponent::CreateAndPop(elementComp->gravity, [piece](bool gravity) {
            if (auto* comp = piece ? piece->GetComponent<ElementComponent>() : nullptr) {
                comp->gravity = gravity;
                Changed(piece.get());
            }
        });
        return;
    }
    DynamicEditorComponent::CreateAndPop(elementComp->param, [piece](std::shared_ptr<const ElementParam> p) {
        if (auto* comp = piece ? piece->GetComponent<ElementComponent>() : nullptr) {
            // The new record is put in before Changed(), so that the undo step contains it.
            comp->param = std::move(p);
            Changed(piece.get());
        }
    });
}

}  // namespace vorbel
