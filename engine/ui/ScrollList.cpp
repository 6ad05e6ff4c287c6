/*
 * Shows a long list with few nodes. Every change of offset_ or count ends in Layout, which moves
 * content_, returns nodes outside the visible range to pool_, and places and binds those that came
 * in. Dragging moves offset_ directly and may pass the ends; after release Update applies either
 * inertia or the spring back.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

void ScrollList::Awake() {
    content_ = node()->Find("Content");
    if (!content_) content_ = Node::Create("Content", node());
}

float ScrollList::viewLength() const {
    Vec2 s = node()->Size();
    return vertical ? s.y : s.x;
}

float ScrollList::lineLength() const {
    return vertical ? cellSize.y + spacing.y : cellSize.x + spacing.x;
}

int ScrollList::lineCount() const {
    int perLine = std::max(1, columns);
    // Rounds up, so a part-filled line counts: 7 items at 3 a line give 3 lines.
    return (count_ + perLine - 1) / perLine;
}

float ScrollList::maxScroll() const {
    int lines = lineCount();
    // Each line length includes a gap, but the last line has none after it. Ten lines of 120 with
    // spacing 10 and padding 10 make 20 + 1300 - 10 = 1310, so a view of 800 scrolls 510.
    float length = lines > 0 ? 2 * padding + lines * lineLength() - (vertical ? spacing.y : spacing.x) : 0;
    return std::max(0.0f, length - viewLength());
}

void ScrollList::SetItemCount(int count) {
    count_ = std::max(0, count);
    offset_ = Clamp(offset_, 0, maxScroll());
    Layout(true);
}

void ScrollList::Refresh() {
    Layout(true);
}

void ScrollList::SetScrollPosition(float offset) {
    offset_ = Clamp(offset, 0, maxScroll());
    velocity_ = 0;
    Layout(false);
}

void ScrollList::OnScroll(float steps) {
    if (dragging_) return;
    const float step = std::min(lineLength(), viewLength() / 3);
    // SetScrollPosition clamps at the ends and stops any inertia.
    SetScrollPosition(offset_ - steps * step);
}

void ScrollList::ScrollToIndex(int index) {
    int line = std::clamp(index, 0, std::max(0, count_ - 1)) / std::max(1, columns);
    SetScrollPosition(line * lineLength());
}

Node* ScrollList::ItemNode(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second;
}

Node* ScrollList::TakeItem() {
    // A reused node still shows its old item; Layout treats it as fresh and binds it again.
    if (!pool_.empty()) {
        Node* n = pool_.back();
        pool_.pop_back();
        n->SetActive(true);
        return n;
    }
    if (!content_) return nullptr;
    if (itemTemplate) return itemTemplate->Instantiate(content_);
    if (itemFactory) return itemFactory(content_);
    return nullptr;
}

void ScrollList::Layout(bool rebindAll) {
    if (!content_) return;
    Vec2 size = node()->Size();
    // Content sits at the view's start edge (top or left) moved by the scroll offset.
    if (vertical)
        content_->SetLocalPosition({0, node()->rect().yMax() + offset_, 0});
    else
        content_->SetLocalPosition({node()->rect().xMin() - offset_, 0, 0});

    int perLine = std::max(1, columns);
    float line = lineLength();
    // With offset 500, padding 10, line length 130 and a view of 800, first is 3 - 1 = 2 and last
    // is 10.
    int first = std::max(0, static_cast<int>(std::floor((offset_ - padding) / line)) - 1);
    int last = static_cast<int>(
        std::ceil((offset_ + (vertical ? size.y : size.x) - padding) / line));  // last in view, plus one
    int firstIndex = first * perLine;
    int endIndex = std::min(count_, (last + 1) * perLine);

    // Lines that left the view go back to the pool.
    scratch_.clear();
    // Indices are gathered first because erasing from the map inside this loop would invalidate
    // its iterator.
    for (auto& [index, n] : shown_)
        if (index < firstIndex || index >= endIndex) scratch_.push_back(index);
    // Runs before the placing loop, so nodes freed here serve the lines coming in.
    for (int index : scratch_) {
        Node* n = shown_[index];
        n->SetActive(false);
        pool_.push_back(n);
        shown_.erase(index);
    }
    for (int i = firstIndex; i < endIndex; ++i) {
        Node* n = ItemNode(i);
        bool fresh = n == nullptr;
        if (fresh) {
            n = TakeItem();
            if (!n) return;
            shown_[i] = n;
        }
        int lineIndex = i / perLine, across = i % perLine;
        float along = padding + lineIndex * line + (vertical ? cellSize.y : cellSize.x) * 0.5f;
        float acrossStep = vertical ? cellSize.x + spacing.x : cellSize.y + spacing.y;
        // Centres the line across the view: three items sit at -1, 0 and 1 steps, two at -0.5 and
        // 0.5.
        float side = (across - (perLine - 1) * 0.5f) * acrossStep;
        if (vertical)
            n->SetLocalPosition({side, -along, 0});
        else
            n->SetLocalPosition({along, -side, 0});
        // Plain scrolling binds just the nodes that came in; rebindAll covers the rest when data
        // or count changed.
        if ((fresh || rebindAll) && onItemUpdate) onItemUpdate(n, i);
    }
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollList::OnDrag(const PointerEvent& e) {
    Vec2 now = ScreenPointToLocal(node(), e.position);
    Vec2 before = ScreenPointToLocal(node(), e.position - e.delta);
    // Positive moves towards the end: finger up in a vertical list, finger left in a horizontal
    // one.
    float d = vertical ? now.y - before.y : before.x - now.x;
    // Past the ends the content follows the finger at half speed.
    if (offset_ < 0 || offset_ > maxScroll()) d *= 0.5f;
    offset_ += d;
    float dt = Engine::Get().time().unscaledDeltaTime;
    if (dt > 0) velocity_ = Lerp(velocity_, d / dt, 0.5f);
    Layout(false);
}

void ScrollList::OnEndDrag(const PointerEvent&) {
    // velocity_ is kept, and Update carries it on as inertia.
    dragging_ = false;
}

void ScrollList::Update(float) {
    if (dragging_) return;
    float dt = Engine::Get().time().unscaledDeltaTime;
    if (dt <= 0) return;
    float maxOffset = maxScroll();
    float before = offset_;
    if (offset_ < 0 || offset_ > maxOffset) {
        float target = offset_ < 0 ? 0 : maxOffset;
        // Closes a share of the gap each frame, 20% at 60 frames a second; the cap of 1 stops a
        // long frame from overshooting.
        offset_ += (target - offset_) * std::min(1.0f, dt * 12);
        if (std::fabs(target - offset_) < 0.5f) offset_ = target;
        velocity_ = 0;
    } else if (velocity_ != 0) {
        offset_ += velocity_ * dt;
        // The power makes slowing independent of frame rate: two half-second steps keep about
        // 0.367 each, together 0.135.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_) < 1) velocity_ = 0;
    }
    if (offset_ != before) Layout(false);
}

}  // namespace engine
