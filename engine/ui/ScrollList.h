#pragma once
// A recycling list or grid: only the items in view (plus one line either side) exist as
// nodes; lines scrolled out are reused for lines scrolled in, and onItemUpdate binds an
// item node to its index. Vertical lists run top to bottom with `columns` items a line;
// horizontal ones left to right with `columns` items a column. Dragging scrolls, with
// inertia and a spring back at the ends. Put a RectMask on the node to clip the items.
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Template;

class ScrollList : public Component, public PointerTarget {
public:
    bool vertical = true;
    int columns = 1;
    Vec2 cellSize{600, 120};
    Vec2 spacing{0, 10};
    float padding = 10;               // before the first line and after the last
    float decelerationRate = 0.135f;  // speed kept after one second of free scrolling
    const Template* itemTemplate = nullptr;
    // Builds an item under parent when there is no template.
    std::function<Node*(Node* parent)> itemFactory;
    std::function<void(Node* item, int index)> onItemUpdate;

    void SetItemCount(int count);
    int itemCount() const { return count_; }
    // Binds every visible item again (the data changed).
    void Refresh();
    // Distance scrolled from the start, in layout units.
    float scrollPosition() const { return offset_; }
    void SetScrollPosition(float offset);
    void ScrollToIndex(int index);
    float maxScroll() const;
    // The node showing the item, or null when it is out of view.
    Node* ItemNode(int index) const;
    Node* content() const { return content_; }

    bool handlesPress() const override { return false; }
    bool handlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // A wheel notch moves one line (a third of a view at most); up goes towards the start.
    bool handlesScroll() const override { return true; }
    void OnScroll(float steps) override;

    void Awake() override;
    void Update(float dt) override;

private:
    float viewLength() const;
    float lineLength() const;
    int lineCount() const;
    void Layout(bool rebindAll);
    Node* TakeItem();

    Node* content_ = nullptr;
    int count_ = 0;
    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    std::unordered_map<int, Node*> shown_;
    std::vector<Node*> pool_;
    std::vector<int> scratch_;
};

}  // namespace engine
