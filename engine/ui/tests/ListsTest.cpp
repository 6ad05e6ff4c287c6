/*
 * Checks page turning and item recycling with simulated drags, running the engine for a while
 * after a swipe so that movement has ended before positions are read. The page tests share a
 * five-page view and a record of reported page changes, while the list test builds its own masked
 * view.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/tests/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// Five 600-wide pages side by side, centred on the content's origin.
class PageViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Node* view = Panel(canvas_, {0, 0}, {600, 800}, "PageView");
        Node* content = Node::Create("Content", view);
        for (int i = 0; i < 5; ++i) {
            Node* page = Node::Create("Page", content);
            // The pages sit at -1200, -600, 0, 600 and 1200, so page p is in view when the
            // content's x is -600 * (p - 2): 1200 for page 0, -1200 for page 4.
            page->SetLocalPosition({600.0f * (i - 2), 0, 0});
        }
        pages = view->AddComponent<PageView>();
        pages->content = content;
        pages->onPageChanged = [this](int i) { changes.push_back(i); };
        // Called by hand so that the content is in place before the test's first frame.
        pages->OnStart();
    }
    float ContentX() const { return pages->content->localPosition().x; }
    void Settle() { E().RunSeconds(0.5f); }

    PageView* pages = nullptr;
    std::vector<int> changes;
};

}  // namespace

TEST_F(PageViewTest, SwipesTurnOnePageOrSnapBack) {
    EXPECT_FLOAT_EQ(ContentX(), 1200);  // page 0 in view
    struct Case {
        const char* what;
        float dx;
        int steps;
        int page;
    } cases[] = {
        {"short drag snaps back", -60, 10, 0},
        {"a third of a page turns", -200, 10, 1},
        {"a long drag still turns only one", -550, 10, 2},
        {"a quick flick turns", -70, 2, 3},
        {"back", 250, 10, 2},
    };
    // The rows depend on their order: each swipe starts from the page the previous one left in
    // view.
    for (const Case& c : cases) {
        // Each step is a frame, so -60 in 10 steps moves 6 units a frame, while -70 in 2 steps
        // moves 35. The distances are close; the speed makes the second one turn.
        Drag({0, 0}, {c.dx, 0}, c.steps);
        Settle();
        EXPECT_EQ(pages->currentPage(), c.page) << c.what;
        EXPECT_NEAR(ContentX(), -600.0f * (c.page - 2), 0.01f) << c.what;
    }
    // Five swipes give four entries, since snapping back to the same page reports nothing.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 2}));
}

TEST_F(PageViewTest, PageToClampsAndEndsCannotBeOverrun) {
    pages->pageTo(9);
    EXPECT_TRUE(pages->moving());
    Settle();
    EXPECT_EQ(pages->currentPage(), 4);
    // Pulls beyond the last page, which must come back without reporting a change.
    Drag({0, 0}, {-300, 0});
    Settle();
    EXPECT_EQ(pages->currentPage(), 4);
    pages->pageTo(0, 0);  // at once
    EXPECT_FLOAT_EQ(ContentX(), 1200);
    EXPECT_EQ(changes, (std::vector<int>{4, 0}));
}

TEST_F(PageViewTest, ButtonOnAPageClicksOnTapButNotOnSwipe) {
    int clicks = 0;
    Node* b = Panel(pages->content->GetChild(0), {0, 0}, {200, 200}, "Button");
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // The drag begins on the button, so the press has to give way to the swipe instead of ending
    // as a click.
    Drag({0, 0}, {-250, 0});
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pages->currentPage(), 1);
}

TEST_F(UiTest, ScrollListRecyclesItemsAndBindsTheirIndices) {
    Node* view = Panel(canvas_, {0, 0}, {600, 500}, "List");
    view->AddComponent<RectMask>();
    auto* list = view->AddComponent<ScrollList>();
    list->cellSize = {180, 100};
    list->spacing = {10, 0};
    list->padding = 0;
    list->columns = 3;
    int created = 0;
    list->itemFactory = [&](Node* parent) {
        ++created;
        return Node::Create("Item", parent);
    };
    std::vector<int> bound(300, -1);
    list->onItemUpdate = [&](Node* item, int index) {
        bound[static_cast<size_t>(index)] = 1;
        item->SetName("Item " + std::to_string(index));
    };
    list->SetItemCount(300);  // 100 lines of 100 units; 5 in view
    // Five lines fit in the 500-high view; the limit leaves room for two more, far fewer than the
    // 300 items.
    EXPECT_LE(created, 3 * 7);
    EXPECT_FLOAT_EQ(list->maxScroll(), 100 * 100 - 500);
    ASSERT_TRUE(list->ItemNode(4));
    // Item 4: second line, middle column; lines run down from the view's top edge.
    Vec3 p = list->ItemNode(4)->position() * 100.0f;
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 250 - 150, 1e-3f);

    list->ScrollToIndex(150);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 50 * 100);
    EXPECT_TRUE(list->ItemNode(150));
    EXPECT_FALSE(list->ItemNode(4));
    // The name is set in onItemUpdate, so it shows that the node was bound again for its new
    // index.
    EXPECT_EQ(list->ItemNode(151)->name(), "Item 151");
    EXPECT_LE(created, 3 * 7);

    // Dragging up scrolls further; past the end it springs back.
    list->SetScrollPosition(list->maxScroll() - 50);
    // Scrolling starts 50 short of the end, so a 300-unit drag is enough to overrun it.
    Drag({0, 0}, {0, 300});
    E().RunSeconds(2);
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->maxScroll());
    EXPECT_TRUE(list->ItemNode(299));
    EXPECT_LE(created, 3 * 7);
}
