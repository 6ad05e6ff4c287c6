#pragma once
// Scene graph node: identity (name, tag, active flag), an ordered list of children
// (their order is the drawing order), a local transform (position, rotation about the
// screen axis in degrees, scale) and a layout rectangle (size, anchors, pivot).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tag.h"

namespace engine {

class Scene;

// A watch on a node's world matrix, owned by the watcher (see Node::Watch).
struct NodeWatch {
    void* owner = nullptr;      // the watcher's own record, for it to find again
    Node* node = nullptr;       // the node watched, while it is
    NodeWatch* next = nullptr;  // the node's next watch
    bool listed = false;        // in the list of moved watches
};

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // Creates a node under parent, or as a root of the active scene when parent is null.
    static Node* Create(std::string name, Node* parent = nullptr);

    // --- identity
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TagId tagId() const { return tag_; }
    const std::string& tag() const { return Tags::Name(tag_); }
    void SetTag(std::string_view tag) { tag_ = Tags::Intern(tag); }
    void SetTag(TagId tag) { tag_ = tag; }
    bool CompareTag(TagId tag) const { return tag_ == tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == Tags::Intern(tag); }

    // --- hierarchy
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* root();
    // The scene the node's root belongs to, or null for a detached tree.
    Scene* scene();
    // Moves the node under newParent (null: a root of the active scene). With
    // worldPositionStays the world transform is kept, else the local one.
    void SetParent(Node* newParent, bool worldPositionStays = false);
    // Takes ownership of a detached node and appends it as the last child.
    Node* AddChild(std::unique_ptr<Node> child);
    // Removes the node from its parent or scene and hands it over, detached.
    std::unique_ptr<Node> Detach();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Child by slash-separated path of names ("Panel/Title"); "" or "." is this node.
    Node* Find(std::string_view path);
    // First node of that name in this subtree, depth first, this node included.
    Node* FindDeep(std::string_view name);
    bool IsChildOf(const Node* ancestor) const;

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // True once destruction has been requested (the node still exists until the frame ends).
    bool destroying() const { return destroying_; }
    // Left out of listings of the scene tree (a manager's node); it still runs.
    bool hiddenInHierarchy() const { return hiddenInHierarchy_; }
    void SetHiddenInHierarchy(bool hidden) { hiddenInHierarchy_ = hidden; }

    // --- transform (local values relative to the parent)
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }  // degrees about the screen axis
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    void SetLocalScale(float s) { SetLocalScale({s, s, s}); }

    // --- world transform
    const Affine& LocalToWorld() const;
    // Changes whenever the world matrix may have changed since it was last read, so
    // callers can skip recomputing what they derived from it.
    std::uint32_t worldVersion() const { return worldVersion_; }
    // Changes whenever the node's size, rectangle or world scale may have changed (its own
    // or an ancestor's scale, size, pivot or anchors; a new parent; a turn under a scale
    // that is not uniform), but not when it only moves or turns.
    std::uint32_t shapeVersion() const;
    // Watched nodes report their moves: a system that derives something from a node's
    // world matrix (physics) puts a watch on it, and the watch is listed each time the
    // matrix may have changed, so the system looks at what moved instead of at everything
    // it watches. TakeMovedWatches hands over the listed watches (each once, in the order
    // of their first listing; their nodes' matrices up to date) and starts a new list.
    void Watch(NodeWatch& watch);
    void Unwatch(NodeWatch& watch);
    static void TakeMovedWatches(std::vector<NodeWatch*>& out);
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World rotation in degrees, in (-180, 180] (kept until the matrix changes).
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const { return LocalToWorld().Scale(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformVector(Vec2 local) const { return LocalToWorld().ApplyVector(local); }

    // --- layout rectangle (anchored position is relative to the anchors' reference point
    // in the parent's rectangle; size = parent size * anchor span + sizeDelta)
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s);
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 Size() const;
    // Sets the size whatever the anchors are (sizeDelta is adjusted for stretch).
    void SetSize(Vec2 size);
    // The rectangle in the node's own space: (-pivot * size, size).
    Rect rect() const;

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*component).frameHooks_ = FrameHooksOverriddenBy<T>();
        return static_cast<T*>(AddComponent(std::move(component)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchyIgnoringScene()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchyIgnoringScene()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Destroys one component at the end of the frame.
    void RemoveComponent(Component* component);

    // Destruction is deferred to the end of the frame; DestroyImmediate acts at once.
    static void Destroy(Node* node);
    static void DestroyImmediate(Node* node);

private:
    friend class Scene;
    friend class Engine;
    friend class SceneManager;
    friend class Component;

    bool activeInHierarchyIgnoringScene() const;
    void MarkWorldDirty();
    Vec2 AnchorReference() const;
    Vec2 ParentSize() const;
    // Brings components' live state in line with the node's activity, recursively.
    void RefreshLive();
    void DestroyNow();
    void ReleaseComponent(Component* c);

    std::string name_;
    TagId tag_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool hiddenInHierarchy_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Vec2 sizeDelta_{0, 0};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};

    mutable Affine world_;
    mutable float worldZ_ = 0;
    mutable bool worldDirty_ = true;
    mutable bool worldSimilar_ = true;  // the world matrix has a uniform positive scale
    std::uint32_t shapeVersion_ = 0;    // this node's share of shapeVersion()
    std::uint32_t worldVersion_ = 0;
    mutable float worldRotation_ = 0;  // rotation() of the matrix of worldRotationVersion_
    mutable std::uint32_t worldRotationVersion_ = 0;
    mutable bool worldRotationKnown_ = false;
    NodeWatch* watches_ = nullptr;  // listed whenever this node is dirty
};

}  // namespace engine
