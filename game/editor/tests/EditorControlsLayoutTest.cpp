// Where the controls around a selected piece go: wherever a small piece lies on the board,
// no rotation arrow covers the delete, copy or settings button, and none leaves the board
// (the palette lies below it, the title above).
#include <algorithm>

#include "EditorTestSupport.h"
#include "engine/scene/Node.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

constexpr int kBlock = 4;

class EditorControlsLayoutTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open());
    }
    // The square of that many layout units around a node's centre, in screen pixels.
    Rect Around(const Node* n, float halfUnits) {
        const float h = halfUnits * E().camera().PixelsPerUnit() * 0.01f;
        const Vec2 c = ScreenOf(n);
        return {c.x - h, c.y - h, 2 * h, 2 * h};
    }
    static bool Meet(const Rect& a, const Rect& b) {
        return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) &&
               std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin());
    }
};

TEST_F(EditorControlsLayoutTest, ArrowsStayOnTheBoardAndClearOfTheButtons) {
    const Vec2 half = Area() * 0.5f;
    // A small block in the middle, against each side and in each corner of the board.
    const Vec2 places[] = {{0, 0},          {0, -half.y},       {0, half.y},       {-half.x, 0},
                           {half.x, 0},     {-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y},
                           {half.x, half.y}};
    const Vec2 low = ScreenOfLevel({-half.x, half.y}), high = ScreenOfLevel({half.x, -half.y});
    const Rect board{low.x, low.y, high.x - low.x, high.y - low.y};
    for (const Vec2& at : places) {
        SCOPED_TRACE(testing::Message() << "block towards " << at.x << ", " << at.y);
        Node* block = Place(kBlock);
        ASSERT_TRUE(block);
        Drag(ScreenOf(block), ScreenOfLevel(at), 8);
        Frames(2);
        for (const char* corner : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}) {
            const Rect arrow = Around(Handle(std::string("Arrows/") + corner + "/Arrow"), 32);
            EXPECT_GE(arrow.xMin(), board.xMin() - 0.5f) << corner;
            EXPECT_LE(arrow.xMax(), board.xMax() + 0.5f) << corner;
            EXPECT_GE(arrow.yMin(), board.yMin() - 0.5f) << corner;
            EXPECT_LE(arrow.yMax(), board.yMax() + 0.5f) << corner;
            for (const char* button : {"Delete", "Copy", "Params"})
                EXPECT_FALSE(Meet(arrow, Around(Handle(std::string("Buttons/") + button), 42)))
                    << corner << " arrow covers " << button;
        }
    }
}

}  // namespace
}  // namespace vorbel
