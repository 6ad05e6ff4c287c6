#pragma once
// Horizontally paged screens. The pages are the children of `content`; page i is shown
// when content's x is minus the page's x (content sits at the view's centre). A swipe
// past `turnFraction` of a page, or a flick, turns one page; anything less snaps back.
// The page-changed callback runs when a move settles on a page other than the last
// reported one.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class PageView : public Component, public PointerTarget {
public:
    Node* content = nullptr;
    float pageWidth = 0;       // 0: the view's own width
    float snapSeconds = 0.3f;  // time of a page turn
    float turnFraction = 0.15f;
    float flickSpeed = 800;  // layout units per second
    std::function<void(int)> onPageChanged;

    int pageCount() const;
    int currentPage() const { return current_; }
    // Takes the pages as they now are and shows the current one (call after building the pages).
    void OnStart();
    // Moves to the page in `seconds` (negative: snapSeconds; 0: at once).
    void pageTo(int index, float seconds = -1);
    bool moving() const { return animating_ || dragging_; }

    bool handlesPress() const override { return false; }
    bool handlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // A wheel notch turns one page: up (or left) to the one before, down to the next.
    bool handlesScroll() const override { return true; }
    void OnScroll(float steps) override;
    void Update(float dt) override;

private:
    float PageX(int index) const;  // content x that shows the page
    float ContentX() const;
    void SetContentX(float x);
    void Settle();

    int current_ = 0;
    int reported_ = -1;
    int dragStartPage_ = 0;
    bool dragging_ = false;
    bool animating_ = false;
    float velocity_ = 0;
    float from_ = 0, to_ = 0, t_ = 0, duration_ = 0;
    int target_ = 0;
};

}  // namespace engine
