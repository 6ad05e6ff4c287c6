/*
 * Slides content sideways so that one child page shows at a time. Wheel, drag release and callers
 * all turn pages through pageTo, which sets up a move that Update eases along and Settle
 * completes. A drag moves content directly and stops a running move; current_ changes only on
 * settling or in OnStart.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

int PageView::pageCount() const {
    return content ? static_cast<int>(content->childCount()) : 0;
}

float PageView::PageX(int index) const {
    if (!content || pageCount() == 0) return 0;
    index = std::clamp(index, 0, pageCount() - 1);
    return -content->GetChild(static_cast<size_t>(index))->localPosition().x;
}

float PageView::ContentX() const {
    return content ? content->localPosition().x : 0;
}

void PageView::SetContentX(float x) {
    if (!content) return;
    Vec3 p = content->localPosition();
    content->SetLocalPosition({x, p.y, p.z});
}

void PageView::OnStart() {
    current_ = std::clamp(current_, 0, std::max(0, pageCount() - 1));
    // Counts the first page as already reported, so showing it does not run the callback.
    reported_ = current_;
    animating_ = false;
    SetContentX(PageX(current_));
}

void PageView::OnScroll(float steps) {
    if (dragging_ || animating_) return;  // one page a turn, however fast the wheel spins
    pageTo(current_ + (steps > 0 ? -1 : 1));
}

void PageView::pageTo(int index, float seconds) {
    if (pageCount() == 0) return;
    target_ = std::clamp(index, 0, pageCount() - 1);
    // Starts from where content is now, so a turn begun after a drag or in the middle of a move
    // does not jump.
    from_ = ContentX();
    to_ = PageX(target_);
    t_ = 0;
    duration_ = seconds < 0 ? snapSeconds : seconds;
    animating_ = true;
    if (duration_ <= 0) {
        SetContentX(to_);
        Settle();
    }
}

void PageView::Settle() {
    animating_ = false;
    current_ = target_;
    if (current_ != reported_) {
        // Recorded before the callback, so a callback that calls pageTo compares against the new
        // page.
        reported_ = current_;
        if (onPageChanged) onPageChanged(current_);
    }
}

void PageView::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    animating_ = false;
    velocity_ = 0;
    dragStartPage_ = current_;
}

void PageView::OnDrag(const PointerEvent& e) {
    // Subtracting two converted points turns the pixel delta into local units.
    float d = ScreenPointToLocal(node(), e.position).x - ScreenPointToLocal(node(), e.position - e.delta).x;
    float x = ContentX();
    // Before the first and after the last page the content follows at half speed.
    if (x > PageX(0) || x < PageX(pageCount() - 1)) d *= 0.5f;
    SetContentX(x + d);
    float dt = Engine::Get().time().unscaledDeltaTime;
    if (dt > 0) velocity_ = Lerp(velocity_, d / dt, 0.5f);
}

void PageView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    int n = pageCount();
    if (n == 0) return;
    float width = pageWidth > 0 ? pageWidth : node()->Size().x;
    float moved = ContentX() - PageX(dragStartPage_);  // negative: dragged towards the next page
    int target = dragStartPage_;
    // Turns one page however far the drag went. With a width of 1000 and the default limits, -160
    // turns to the next page; -100 does so only when faster than -800.
    if (moved < -turnFraction * width || velocity_ < -flickSpeed)
        target = dragStartPage_ + 1;
    else if (moved > turnFraction * width || velocity_ > flickSpeed)
        target = dragStartPage_ - 1;
    pageTo(target);
}

void PageView::Update(float) {
    if (!animating_) return;
    float dt = Engine::Get().time().unscaledDeltaTime;
    t_ += duration_ > 0 ? dt / duration_ : 1;
    float k = Clamp01(t_);
    // Fast at first, then slowing: halfway through the time, 1 - 0.125 = 87.5% of the way is done.
    float eased = 1 - (1 - k) * (1 - k) * (1 - k);  // ease-out cubic
    SetContentX(Lerp(from_, to_, eased));
    if (k >= 1) Settle();
}

}  // namespace engine
