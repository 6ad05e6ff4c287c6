/*
 * Turns the frame's touches into calls on pointer targets. Update pairs each touch with a Finger
 * record: Began raycasts and fixes its press and drag targets, Moved decides when the press
 * becomes a drag, and Ended releases, perhaps clicks, and marks the record done. A hit is a
 * graphic; the component that reacts is then searched from its node upwards, so a label inside a
 * button leads to the button. Focus is kept apart from the fingers and receives text and keys. The
 * static entry points reach the live instance through gCurrent and otherwise fall back on hooks.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

namespace {

// Set by OnEnable and Ensure, and cleared by OnDisable when it still names that instance, so
// disabling an older event system leaves a newer one in charge.
EventSystem* gCurrent = nullptr;

PointerTarget* AsTarget(Component* c) {
    return c ? dynamic_cast<PointerTarget*>(c) : nullptr;
}

// Walks one tree in drawing order, keeping the last (topmost) graphic hit.
void RaycastNode(Node* node, Vec2 world, Graphic*& hit) {
    if (!node->activeSelf()) return;
    Vec2 local{};
    bool localDone = false;
    // Worked out at most once per node, and not at all when no mask or raycast target asks for it.
    auto localPoint = [&] {
        if (!localDone) local = node->WorldToLocal().Apply(world);
        localDone = true;
        return local;
    };
    const auto& components = node->components();
    // Masks and groups are checked before any graphic, so they apply whatever the component order
    // on the node. Returning skips the node's own graphics and its whole subtree, but keeps a hit
    // found earlier in the walk, so the touch falls through to what lies beneath.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (dynamic_cast<RectMask*>(c) && !node->rect().Contains(localPoint())) return;
        if (auto* group = dynamic_cast<CanvasGroup*>(c); group && !group->blocksRaycasts) return;
    }
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        // A later hit replaces an earlier one, and children are walked after this loop: if a panel
        // and two overlapping children all contain the point, the second child wins.
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->raycastTarget && g->HitTest(localPoint())) hit = g;
    }
    const auto& children = node->children();
    for (size_t i = 0; i < children.size(); ++i) RaycastNode(children[i].get(), world, hit);
}

// The first live component on the node or its ancestors that handles what `handles` asks.
Component* FindTarget(Node* node, bool (PointerTarget::*handles)() const) {
    for (Node* n = node; n; n = n->parent())
        for (auto& c : n->components())
            if (auto* t = AsTarget(c.get()); t && c->isActiveAndEnabled() && (t->*handles)()) return c.get();
    return nullptr;
}

}  // namespace

// Targets take presses unless they override handlesPress. ScrollList and PageView return false, so
// a press on their items passes them by and goes on to the ancestors.
Component* FindPressTarget(Node* node) {
    return FindTarget(node, &PointerTarget::handlesPress);
}

Component* FindDragTarget(Node* node) {
    return FindTarget(node, &PointerTarget::handlesDrag);
}

Component* FindScrollTarget(Node* node) {
    return FindTarget(node, &PointerTarget::handlesScroll);
}

bool EventSystem::Scroll(Vec2 screen, float steps) {
    Graphic* hit = Raycast(screen);
    Component* target = hit ? FindScrollTarget(hit->node()) : nullptr;
    auto* t = AsTarget(target);
    if (!t || steps == 0) return false;
    t->OnScroll(steps);
    // True means a target was found, even if it ignores the notch, as a ScrollList does while it
    // is dragged.
    return true;
}

EventSystem* EventSystem::current() {
    return gCurrent;
}

EventSystem& EventSystem::Ensure() {
    if (gCurrent) return *gCurrent;
    Node* node = Node::Create("EventSystem");
    node->SetHiddenInHierarchy(true);
    Engine::Get().scenes().DontDestroyOnLoad(node);
    auto* es = node->AddComponent<EventSystem>();
    gCurrent = es;  // also when the node is not live yet (no scene loaded)
    return *es;
}

std::function<void(bool)>& EventSystem::textInputHook() {
    // Built on first use, so it can be assigned at any point of start-up. It is empty until then,
    // which is why callers test it before calling.
    static std::function<void(bool)> hook;
    return hook;
}

std::function<void()>& EventSystem::backHook() {
    static std::function<void()> hook;
    return hook;
}

void EventSystem::Back() {
    if (gCurrent && gCurrent->focused()) {
        gCurrent->Key(UiKey::Escape);
        return;
    }
    if (auto& hook = backHook()) hook();
}

// Compares lower-case letters, so the host must pass 'z' even with Shift held. Shift+Z and plain Y
// both give Redo; Shift+Y gives nothing.
std::optional<EditCommand> EventSystem::EditCommandOfKey(char letter, bool shift) {
    if (letter == 'z') return shift ? EditCommand::Redo : EditCommand::Undo;
    if (letter == 'y' && !shift) return EditCommand::Redo;
    return std::nullopt;
}

std::function<void(EditCommand)>& EventSystem::editCommandHook() {
    static std::function<void(EditCommand)> hook;
    return hook;
}

void EventSystem::Edit(EditCommand command) {
    // A focused text field keeps its keys to itself.
    if (gCurrent && gCurrent->focused()) return;
    if (auto& hook = editCommandHook()) hook(command);
}

void EventSystem::OnEnable() {
    gCurrent = this;
    // The lambda holds this instance, so OnDisable has to remove it.
    Engine::Get().input().overControlTest = [this](Vec2 screen) { return IsOverControl(screen); };
}

void EventSystem::OnDisable() {
    // Goes through SetFocus rather than clearing the reference, so the focused target gets
    // OnFocusLost and text input is switched off.
    SetFocus(nullptr);
    fingers_.clear();
    if (gCurrent == this) {
        gCurrent = nullptr;
        Engine::Get().input().overControlTest = nullptr;
    }
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
    Vec2 world = ScreenToWorldPoint(screen);
    Graphic* hit = nullptr;
    SceneManager& scenes = Engine::Get().scenes();
    if (Scene* active = scenes.active())
        for (size_t i = 0; i < active->roots().size(); ++i) RaycastNode(active->roots()[i].get(), world, hit);
    const Scene& kept = scenes.persistent();
    // Walked after the active scene, so a hit on a kept node wins over one in the scene.
    for (size_t i = 0; i < kept.roots().size(); ++i) RaycastNode(kept.roots()[i].get(), world, hit);
    return hit;
}

bool EventSystem::IsOverControl(Vec2 screen) const {
    Graphic* hit = Raycast(screen);
    if (!hit) return false;
    // Starts from the topmost graphic alone: a control covered by an unrelated graphic does not
    // count. isControl is true by default, so a hit inside a ScrollList or PageView counts too.
    for (Node* n = hit->node(); n; n = n->parent())
        for (auto& c : n->components())
            if (auto* t = AsTarget(c.get()); t && c->isActiveAndEnabled() && t->isControl()) return true;
    return false;
}

void EventSystem::SetFocus(Component* target) {
    Component* old = focused_.get();
    if (old == target) return;
    // Changed before OnFocusLost runs, so the old target already sees the new focus, and clearing
    // the focus again from there returns at once when nothing is focused.
    focused_ = Ref<Component>(target);
    if (auto* t = AsTarget(old)) t->OnFocusLost();
    if (auto& hook = textInputHook()) hook(target != nullptr);
}

void EventSystem::TextInput(const std::string& utf8) {
    if (auto* t = AsTarget(focused_.get())) t->OnTextInput(utf8);
}

void EventSystem::Key(UiKey key) {
    if (auto* t = AsTarget(focused_.get())) t->OnKey(key);
}

EventSystem::Finger* EventSystem::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id && !f.done) return &f;
    return nullptr;
}

void EventSystem::Update(float) {
    const Input& input = Engine::Get().input();
    for (const Touch& t : input.touches()) {
        // Null for a finger whose start was not recorded, for example one already down when
        // OnDisable cleared the list; its moves and release are ignored.
        Finger* f = FindFinger(t.fingerId);
        PointerEvent e{t.fingerId, t.position, t.deltaPosition, f ? f->pressPosition : t.position};
        switch (t.phase) {
            case TouchPhase::Began:
                if (f) Ended(*f, e, true);  // a lost release: let the old press go
                Began(e);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (f) Moved(*f, e);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (f) Ended(*f, e, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.done; }),
                   fingers_.end());
}

void EventSystem::Began(const PointerEvent& e) {
    Graphic* hit = Raycast(e.position);
    Node* node = hit ? hit->node() : nullptr;
    Component* press = node ? FindPressTarget(node) : nullptr;
    // Touching anything else takes the keyboard focus away.
    if (focused_.get() && press != focused_.get()) SetFocus(nullptr);
    // Stored even when nothing was hit. The targets stay those of the first contact, wherever the
    // finger slides later.
    Finger f{e.fingerId, Ref<Component>(press), Ref<Component>(node ? FindDragTarget(node) : nullptr),
             e.position};
    fingers_.push_back(f);
    if (auto* t = AsTarget(press)) t->OnPointerDown(e);
}

void EventSystem::Moved(Finger& f, const PointerEvent& e) {
    // Straight distance from the press point, not the path travelled: with a threshold of 10,
    // going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!f.dragging && f.drag.get() && Vec2::Distance(e.position, f.pressPosition) >= dragThreshold) {
        f.dragging = true;
        if (auto* t = AsTarget(f.drag.get())) t->OnBeginDrag(e);
        // When one component takes both, as a Slider does, it keeps its press and can still be
        // clicked. Otherwise the press is released now, and clearing it keeps Ended from sending a
        // second OnPointerUp.
        if (f.press.get() != f.drag.get()) {
            if (auto* t = AsTarget(f.press.get())) t->OnPointerUp(e);
            f.press = nullptr;
            f.eligibleForClick = false;
        }
    }
    // Also runs in the frame the drag begins, with that frame's delta alone; the travel before it
    // is not made up.
    if (f.dragging && e.delta != Vec2{})
        if (auto* t = AsTarget(f.drag.get())) t->OnDrag(e);
}

void EventSystem::Ended(Finger& f, const PointerEvent& e, bool canceled) {
    Component* press = f.press.get();
    if (auto* t = AsTarget(press)) {
        // Sent before the click, so a control has let go of its press by the time its click
        // handlers run.
        t->OnPointerUp(e);
        if (!canceled && f.eligibleForClick) {
            // Compares press targets, not graphics: pressing a button's label and releasing on its
            // icon still clicks, while sliding off the button does not.
            Graphic* hit = Raycast(e.position);
            if (hit && FindPressTarget(hit->node()) == press && press->isActiveAndEnabled())
                t->OnPointerClick(e);
        }
    }
    // A canceled drag ends here as well, so each OnBeginDrag can be matched by the target's
    // clean-up.
    if (f.dragging)
        if (auto* t = AsTarget(f.drag.get())) t->OnEndDrag(e);
    f.done = true;  // removed after the frame's touches
}

}  // namespace engine
