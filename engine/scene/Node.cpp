/*
 * Keeps a tree of nodes whose components, activity, transforms and layout rectangles depend on
 * each node's place in it. An attached node is owned by its parent, or by a scene if it is a root,
 * and SetParent moves it by Detach followed by AddChild or AddRoot. Changes to the tree, the
 * active flag or the enabled flag end in RefreshLive, which wakes, enables and disables components
 * and registers them with the engine. Transform setters mark the subtree dirty and list its
 * watches; LocalToWorld rebuilds the matrices on the next read. Tear-down runs the callbacks first
 * and frees memory afterwards.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

namespace {
// Degrees in (-180, 180], as an arc tangent gives them.
float HalfTurnRange(float degrees) {
    // 270 gives 270 - 360 * floor(450 / 360) = -90. 540 gives -180, which the next line turns into
    // 180 so that the half turn has one form only.
    if (degrees > 180.0f || degrees <= -180.0f) degrees -= 360.0f * std::floor((degrees + 180.0f) / 360.0f);
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// Watches whose nodes moved since the list was last taken.
std::vector<NodeWatch*>& MovedWatches() {
    static auto* list = new std::vector<NodeWatch*>();  // never destroyed: nodes may outlive statics
    return *list;
}

// The listed flag keeps a watch in the moved list at most once, however often its node changes
// before the list is taken.
void List(NodeWatch* w) {
    if (w->listed) return;
    w->listed = true;
    MovedWatches().push_back(w);
}

void Unlist(NodeWatch* w) {
    if (!w->listed) return;
    w->listed = false;
    std::erase(MovedWatches(), w);
}
}  // namespace

// Unwatching comes last: it clears each watch's node pointer and takes it off the moved list, so
// TakeMovedWatches cannot follow a pointer to a freed node.
Node::~Node() {
    // Children first, then this node's components; all OnDestroy calls happened before.
    children_.clear();
    components_.clear();
    while (watches_) Unwatch(*watches_);
}

// Adding the ancestors' counts makes a change high in the tree show in every descendant without
// visiting them: a node at 3 under a root at 5 reads 8, and 9 once the root changes.
std::uint32_t Node::shapeVersion() const {
    std::uint32_t sum = 0;  // wraps around, as versions do
    for (const Node* n = this; n; n = n->parent_) sum += n->shapeVersion_;
    return sum;
}

// A watch is a link in its node's list, so it can be on one node at a time; watching a second node
// takes it off the first.
void Node::Watch(NodeWatch& watch) {
    if (watch.node) watch.node->Unwatch(watch);
    watch.node = this;
    watch.next = watches_;
    watches_ = &watch;
    // Dirty already: the change that made it so came before the watch, and still counts.
    if (worldDirty_) List(&watch);
}

void Node::Unwatch(NodeWatch& watch) {
    if (watch.node != this) return;
    for (NodeWatch** at = &watches_; *at; at = &(*at)->next)
        if (*at == &watch) {
            *at = watch.next;
            break;
        }
    // Also drops a move that was listed but not yet taken, since the list holds bare pointers.
    Unlist(&watch);
    watch.node = nullptr;
    watch.next = nullptr;
}

void Node::TakeMovedWatches(std::vector<NodeWatch*>& out) {
    out.clear();
    // The swap hands over the pending list and leaves the caller's emptied buffer in its place, so
    // the storage is reused from call to call.
    out.swap(MovedWatches());
    for (NodeWatch* w : out) {
        w->listed = false;
        w->node->LocalToWorld();  // clean again, so its next change lists it again
    }
}

Node* Node::Create(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(std::move(name));
    if (parent) return parent->AddChild(std::move(node));
    Scene* s = Engine::Get().scenes().active();
    return s ? s->AddRoot(std::move(node)) : Engine::Get().scenes().persistent().AddRoot(std::move(node));
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Only a root holds a scene pointer; AddChild clears it on the node it attaches. The result is
// null for a tree that is in no scene.
Scene* Node::scene() {
    return root()->scene_;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    raw->scene_ = nullptr;
    children_.push_back(std::move(child));
    // Size and world scale depend on the parent, so a new parent counts as a shape change even
    // when no local value differs.
    ++raw->shapeVersion_;
    raw->MarkWorldDirty();
    // Must follow the linking above, because liveness is read through the parent chain up to the
    // scene.
    raw->RefreshLive();
    return raw;
}

std::unique_ptr<Node> Node::Detach() {
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            self = std::move(*it);
            siblings.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->TakeRoot(this);
        scene_ = nullptr;
    }
    ++shapeVersion_;
    MarkWorldDirty();
    // With neither parent nor scene the subtree is no longer active, so its live components get
    // OnDisable here, before the caller receives it.
    RefreshLive();
    return self;
}

// A live node's components get OnDisable from Detach, and OnEnable again if AddChild puts them in
// a live place. Without worldPositionStays the local values are kept and the node moves with its
// new parent.
void Node::SetParent(Node* newParent, bool worldPositionStays) {
    // Moving a node under itself or its own descendant would close a loop, and the walks up the
    // parents would not end.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) return;
    // Read before Detach, which drops the old parent that the world values depend on.
    Affine world = LocalToWorld();
    float worldZ = position().z;
    std::unique_ptr<Node> self = Detach();
    if (!self) return;  // an object we do not own cannot be moved
    if (newParent) {
        newParent->AddChild(std::move(self));
    } else {
        Scene* s = Engine::Get().scenes().active();
        (s ? s : &Engine::Get().scenes().persistent())->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        Affine parentInv = parent_ ? parent_->LocalToWorld().Inverse() : Affine{};
        // With a new parent that is only shifted by (4, 0), a node at world (10, 0) gets local (6,
        // 0). Depth is a plain difference: world 5 under a parent at 2 becomes 3.
        Affine local = parentInv * world;
        localPosition_ = {local.tx, local.ty, worldZ - (parent_ ? parent_->position().z : 0)};
        localRotation_ = local.RotationDeg();
        Vec2 s = local.Scale();
        localScale_ = {s.x, s.y, localScale_.z};
        // Needed although AddChild marked the node already: callbacks run by its RefreshLive may
        // have read the transform and made it clean with the old local values.
        MarkWorldDirty();
    }
}

int Node::GetSiblingIndex() const {
    const std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    // A node with no owner also gives 0, so 0 does not prove that it is the first sibling.
    return 0;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list || list->empty()) return;
    int current = GetSiblingIndex();
    int last = static_cast<int>(list->size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current) return;
    auto self = std::move((*list)[static_cast<size_t>(current)]);
    list->erase(list->begin() + current);
    // The index is the final position, counted after the removal: moving A to 2 in A, B, C leaves
    // B, C and inserts at the end, giving B, C, A.
    list->insert(list->begin() + index, std::move(self));
}

// The path is relative to this node, even with a leading slash, and an empty path returns the node
// itself. "../hud" steps to the parent and then to its child "hud". Among children of the same
// name the first is followed, with no return to try the others.
Node* Node::Find(std::string_view path) {
    Node* n = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            n = n->parent_;
            if (!n) return nullptr;
            continue;
        }
        Node* next = nullptr;
        for (auto& c : n->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        n = next;
    }
    return n;
}

// Depth first, this node included, so a match deep under the first child wins over the second
// child itself.
Node* Node::FindDeep(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Node* f = c->FindDeep(name)) return f;
    return nullptr;
}

bool Node::activeInHierarchyIgnoringScene() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

bool Node::activeInHierarchy() const {
    const Node* n = this;
    for (; n; n = n->parent_) {
        if (!n->activeSelf_) return false;
        if (!n->parent_) break;
    }
    // The loop stops at the root, the one node whose scene pointer counts. A detached tree is
    // therefore inactive whatever its flags say.
    return n && n->scene_ && n->scene_->loaded();
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshLive();
}

// Brings each component's live state in line with the tree, then does the same for the children.
// Flags are set before the callbacks, so a nested call from inside one does not wake or enable the
// same component twice. A disabled component still gets Awake, but not OnEnable.
void Node::RefreshLive() {
    bool nodeLive = activeInHierarchy() && !destroying_;
    // Index loop: a callback may add components to this node.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nodeLive && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!activeInHierarchy() || destroying_) return;  // Awake may deactivate or destroy
        }
        bool shouldBeLive = nodeLive && c->enabled_;
        if (shouldBeLive && !c->live_) {
            c->live_ = true;
            Engine::Get().RegisterLive(c);
            c->OnEnable();
        } else if (!shouldBeLive && c->live_) {
            c->live_ = false;
            Engine::Get().UnregisterLive(c);
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshLive();
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    if (!raw->type_) raw->type_ = ComponentRegistry::Get().Find(typeid(*raw));
    // Must be set before RegisterLive, as the engine calls only the hooks named here. An
    // unregistered type keeps all of them.
    if (raw->type_) raw->frameHooks_ = raw->type_->frameHooks;
    components_.push_back(std::move(component));
    bool nodeLive = activeInHierarchy() && !destroying_;
    if (nodeLive) {
        raw->awoken_ = true;
        raw->Awake();
        // Everything is tested again because Awake may have disabled or removed the component,
        // deactivated the node, or already caused a RefreshLive that made the component live.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy() && !raw->live_) {
            raw->live_ = true;
            Engine::Get().RegisterLive(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Off a node only the flag is stored; AddComponent reads it later.
    if (node_) node_->RefreshLive();
}

const char* Component::TypeName() const {
    return type_ ? type_->name.c_str() : "Component";
}

// Ends a component's life without freeing it: OnDisable if it was live, then OnDestroy if it ever
// woke. The destroyed flag is set before OnDestroy, so a second release from there does nothing.
void Node::ReleaseComponent(Component* c) {
    if (c->destroyed_) return;
    if (c->live_) {
        c->live_ = false;
        Engine::Get().UnregisterLive(c);
        c->OnDisable();
    }
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
}

void Node::RemoveComponent(Component* component) {
    if (!component || component->node_ != this || component->destroyed_) return;
    ReleaseComponent(component);
    // The callbacks have run, but the object stays in components_ for now, so loops over that list
    // keep valid pointers and skip it by its destroyed flag.
    Engine::Get().QueueComponentDelete(this, component);
}

void Node::Destroy(Node* node) {
    if (!node || node->destroying_) return;
    node->destroying_ = true;
    Engine::Get().QueueDestroy(node);
}

void Node::DestroyImmediate(Node* node) {
    if (!node) return;
    // Marked before the tear-down, which may have to be queued, so that RefreshLive treats the
    // node as not live while it waits.
    node->destroying_ = true;
    node->DestroyNow();
}

namespace {
// Depth of immediate tear-downs in progress. OnDestroy may destroy other nodes, possibly
// inside the very subtree being torn down; such requests wait until the tear-down ends.
int g_teardownDepth = 0;
}  // namespace

void Node::DestroyNow() {
    if (g_teardownDepth > 0) {
        Engine::Get().QueueDestroy(this);
        return;
    }
    ++g_teardownDepth;
    // Callbacks first (parent before children, as components see their node intact),
    // then the memory goes with the detached tree.
    std::vector<Node*> stack{this};
    std::vector<Node*> order;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        // Pushed in reverse so that the first child is popped first: children A, B are pushed as
        // B, A and visited as A, B.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (Node* n : order) {
        n->destroying_ = true;
        for (size_t i = 0; i < n->components_.size(); ++i) n->ReleaseComponent(n->components_[i].get());
    }
    std::unique_ptr<Node> self = Detach();
    self.reset();  // a node nobody owned (never attached) is left to its owner
    --g_teardownDepth;
}

// --- transform

void Node::MarkWorldDirty() {
    // A clean node has clean ancestors, so a dirty node's subtree is dirty already.
    if (worldDirty_) return;
    // While the node stays dirty, further changes return above, so several setters in a row raise
    // worldVersion_ once.
    worldDirty_ = true;
    ++worldVersion_;
    // Under a scale that is not uniform, a turn changes the scale along the world axes too.
    if (!worldSimilar_) ++shapeVersion_;
    for (NodeWatch* w = watches_; w; w = w->next) List(w);
    for (auto& c : children_) c->MarkWorldDirty();
}

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldDirty();
}

void Node::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkWorldDirty();
}

void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    // Raised here because MarkWorldDirty does nothing for the count if the node is dirty already
    // or its world scale was uniform.
    ++shapeVersion_;
    MarkWorldDirty();
}

const Affine& Node::LocalToWorld() const {
    if (worldDirty_) {
        Affine local = Affine::TRS(localPosition_.xy(), localRotation_, localScale_.xy());
        const bool uniform = localScale_.x == localScale_.y && localScale_.x > 0;
        if (parent_) {
            // The parent is brought up to date first, so its depth and similarity can be read
            // directly below. This also keeps the rule that a clean node has clean ancestors.
            world_ = parent_->LocalToWorld() * local;
            // Depth only adds up along the parents; scale and rotation do not touch it.
            worldZ_ = parent_->worldZ_ + localPosition_.z;
            worldSimilar_ = uniform && parent_->worldSimilar_;
        } else {
            world_ = local;
            worldZ_ = localPosition_.z;
            worldSimilar_ = uniform;
        }
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Node::position() const {
    const Affine& m = LocalToWorld();
    return {m.tx, m.ty, worldZ_};
}

void Node::SetPosition(Vec3 world) {
    if (parent_) {
        Vec2 local = parent_->WorldToLocal().Apply(world.xy());
        SetLocalPosition({local.x, local.y, world.z - parent_->position().z});
    } else {
        SetLocalPosition(world);
    }
}

float Node::rotation() const {
    // Cleans the node before the version is compared. A rotation cached on a dirty node would go
    // stale, since the next change would not raise the version.
    const Affine& m = LocalToWorld();
    if (!worldRotationKnown_ || worldRotationVersion_ != worldVersion_) {
        // Under uniform scales the world rotation is the sum of the local ones: no arc tangent.
        worldRotation_ = worldSimilar_
                             ? HalfTurnRange((parent_ ? parent_->rotation() : 0.0f) + localRotation_)
                             : m.RotationDeg();
        worldRotationVersion_ = worldVersion_;
        worldRotationKnown_ = true;
    }
    return worldRotation_;
}

void Node::SetRotation(float worldDegrees) {
    float parentRot = parent_ ? parent_->rotation() : 0.0f;
    // With the parent at 30 degrees, a world rotation of 90 is stored as 60.
    SetLocalRotation(worldDegrees - parentRot);
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec2 p = LocalToWorld().Apply(local.xy());
    return {p.x, p.y, worldZ_ + local.z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec2 p = WorldToLocal().Apply(world.xy());
    return {p.x, p.y, world.z - worldZ_};
}

// --- layout rectangle

Vec2 Node::ParentSize() const {
    return parent_ ? parent_->Size() : Vec2{};
}

// Worked out through the ancestors on each call, so a parent's new size counts at once. Anchors
// 0.25 and 0.75 in a parent 800 wide, with a delta of 10, give 400 + 10 = 410; with equal anchors
// the delta is the whole size.
Vec2 Node::Size() const {
    Vec2 ps = ParentSize();
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void Node::SetSizeDelta(Vec2 s) {
    sizeDelta_ = s;
    ++shapeVersion_;
    MarkWorldDirty();
}

void Node::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    SetSizeDelta(
        {size.x - ps.x * (anchorMax_.x - anchorMin_.x), size.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    // Read with the old anchors and applied with the new ones, so the offset from the anchors
    // stays and the local position changes.
    Vec2 anchored = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    ++shapeVersion_;
    SetAnchoredPosition(anchored);
}

// The local position stays and the rectangle shifts around it. With spread anchors the anchored
// position changes too, since AnchorReference uses the pivot.
void Node::SetPivot(Vec2 p) {
    pivot_ = p;
    ++shapeVersion_;
    MarkWorldDirty();
}

// In local space, with the pivot at the origin: size 100 by 40 and pivot (0.5, 0.5) start at (-50,
// -20).
Rect Node::rect() const {
    Vec2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Node::AnchorReference() const {
    if (!parent_) return {};
    Rect pr = parent_->rect();
    Vec2 lo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vec2 hi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return {Lerp(lo.x, hi.x, pivot_.x), Lerp(lo.y, hi.y, pivot_.y)};
}

Vec2 Node::anchoredPosition() const {
    return localPosition_.xy() - AnchorReference();
}

void Node::SetAnchoredPosition(Vec2 p) {
    Vec2 ref = AnchorReference();
    SetLocalPosition({ref.x + p.x, ref.y + p.y, localPosition_.z});
}

}  // namespace engine
