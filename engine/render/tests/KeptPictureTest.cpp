/*
 * Checks that a picture the software renderer has kept is redrawn when its graphic changes, looks
 * like the direct drawing and obeys the clip. A graphic must be drawn the same for a few frames
 * before it is kept, so the tests render three times to pass through drawing, keeping and copying.
 * RunsOf and BlendRuns, which split pixels into runs and put those on a surface, are tested on
 * small arrays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/PictureRuns.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;
using render_test::Near;
using render_test::RenderTest;

namespace {

const Color kRed = Color::Bytes(255, 0, 0);
const Color kGreen = Color::Bytes(0, 255, 0);

// Positions are in layout units from the screen's centre, with y up.
struct Probe {
    Vec2 at;
    Color want;
};

// A change to a graphic that is drawn the same for a few frames (so the software renderer
// keeps its picture), and what the screen shows afterwards.
struct ChangeCase {
    const char* name;
    // Called once the unchanged picture has been kept; the probes are then read after each of
    // three further frames.
    std::function<void(Image&)> change;
    std::vector<Probe> probes;
};

}  // namespace

// The half-red, half-green "split" sprite stretched to 200 x 100 around the centre.
TEST_F(RenderTest, KeptPictureIsRedrawnWhenWhatItShowsChanges) {
    const Color black = Color::Black();
    const ChangeCase cases[] = {
        {"tint",
         [](Image& i) {
             i.color = {0.5f, 0.5f, 0.5f, 1};
         },
         {{{-50, 0}, {0.5f, 0, 0, 1}}, {{50, 0}, {0, 0.5f, 0, 1}}}},
        {"moved by whole pixels",
         [](Image& i) {
             // The picture now spans x 0..200 with its colours meeting at 100, so -50 is bare and
             // 50 turns from green to red.
             i.node()->SetLocalPosition({100, 0, 0});
         },
         {{{-50, 0}, black}, {{50, 0}, kRed}, {{150, 0}, kGreen}}},
        {"moved by part of a pixel",
         [](Image& i) {
             // It now spans -69.5..130.5, so its edges no longer fall on whole pixels.
             i.node()->SetLocalPosition({30.5f, 0, 0});
         },
         {{{-90, 0}, black}, {{-50, 0}, kRed}, {{100, 0}, kGreen}}},
        {"resized",
         [](Image& i) {
             i.node()->SetSizeDelta({100, 100});
         },
         {{{-75, 0}, black}, {{-25, 0}, kRed}, {{25, 0}, kGreen}, {{75, 0}, black}}},
        {"mirrored",
         [](Image& i) {
             i.node()->SetLocalScale({-1, 1, 1});
         },
         {{{50, 0}, kRed}, {{-50, 0}, kGreen}}},
        {"turned half round",
         [](Image& i) { i.node()->SetLocalRotation(180); },
         {{{50, 0}, kRed}, {{-50, 0}, kGreen}}},
        {"sprite",
         [](Image& i) { i.SetSprite("Test", "frame"); },
         {{{-95, 0}, Color::Bytes(0, 0, 255)}, {{0, 0}, Color::White()}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image* img = Plain(root_, {0, 0}, {200, 100}, Color::White());
        ASSERT_TRUE(img->SetSprite("Test", "split"));
        // Without these frames nothing would be kept yet, and a stale copy could not show up after
        // the change.
        for (int frame = 0; frame < 3; ++frame) Render();
        ASSERT_TRUE(Near(At({-50, 0}), kRed));
        c.change(*img);
        // Drawn directly, then kept, then copied from what was kept.
        for (int frame = 0; frame < 3; ++frame) {
            Render();
            for (const Probe& p : c.probes)
                EXPECT_TRUE(Near(At(p.at), p.want)) << "frame " << frame << " at " << p.at.x << "," << p.at.y;
        }
        Node::DestroyImmediate(img->node());
    }
}

TEST_F(RenderTest, KeptPictureLooksLikeTheDirectDrawingAndStaysInsideTheClip) {
    Image* img = Plain(root_, {0, 0}, {300, 120}, {1, 1, 0.5f, 0.8f});
    img->SetSprite("Test", "frame");
    img->imageType = ImageType::Sliced;
    Render();
    auto picture = [&] {
        std::vector<Color> px;
        // The grid reaches 10 units beyond the 300 x 120 box on every side, so the edges are
        // compared too.
        for (int y = -70; y <= 70; y += 5)
            for (int x = -160; x <= 160; x += 5)
                px.push_back(At({static_cast<float>(x), static_cast<float>(y)}));
        return px;
    };
    std::vector<Color> direct = picture();
    Render();
    Render();
    std::vector<Color> kept = picture();
    ASSERT_EQ(direct.size(), kept.size());
    // A tolerance of 0.01 allows about two and a half steps of 255, for rounding in the second
    // blend.
    for (size_t i = 0; i < direct.size(); ++i) EXPECT_TRUE(Near(direct[i], kept[i], 0.01f)) << i;

    // Under a mask the copy is clipped like any drawing.
    Node* mask = Box(root_, {-100, 0}, {100, 200}, "Mask");
    mask->AddComponent<RectMask>();
    img->node()->SetParent(mask, false);
    // The mask is centred at x -100, so 100 inside it puts the image back on the screen's centre.
    // The mask shows x -150..-50: the left border is visible and the middle is not.
    img->node()->SetLocalPosition({100, 0, 0});
    for (int frame = 0; frame < 3; ++frame) Render();
    // The blue border is tinted to 0.5 and then blended at alpha 0.8 over black, giving 0.4.
    EXPECT_TRUE(Near(At({-145, 0}), {0, 0, 0.4f, 1}, 0.05f));
    EXPECT_TRUE(Near(At({0, 0}), Color::Black()));
}

TEST(PictureRuns, SkipTransparentCopyOpaqueAndBlendTheRest) {
    // Alpha is the top byte: "half" is blue at alpha 128, with its colour not multiplied by the
    // alpha.
    const std::uint32_t clear = 0x00ffffff, red = 0xffff0000, half = 0x800000ff;
    std::vector<std::uint32_t> pixels = {clear, red, red, half, clear, half, red, clear};
    std::vector<PictureRun> runs = RunsOf(pixels, 4, 2);
    // Row 0 gives the two reds as one run and then "half"; row 1 gives "half" and then red.
    // Transparent pixels belong to no run.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].y == 0 && runs[0].x == 1 && runs[0].length == 2 && runs[0].opaque);
    EXPECT_TRUE(runs[1].y == 0 && runs[1].x == 3 && runs[1].length == 1 && !runs[1].opaque);
    EXPECT_TRUE(runs[3].y == 1 && runs[3].x == 2 && runs[3].length == 1 && runs[3].opaque);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xff00ff00);
    // Placed one right and one down, clipped at the surface's right edge and its last row.
    ASSERT_TRUE(BlendRuns(s, {0, 0, 5, 2}, 2, 1, pixels, 4, runs));
    // The pitch is in bytes, so dividing by 4 gives pixels.
    auto at = [&](int x, int y) { return static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; };
    EXPECT_EQ(at(2, 1), 0xff00ff00u);  // transparent: left alone
    // Pixel (x, y) of the picture lands at (x + 2, y + 1), so this is the red at (1, 0). The clip
    // covers columns 0..4 and rows 0..1, which cuts off "half" at column 5.
    EXPECT_EQ(at(3, 1), red);
    std::uint32_t blended = at(5, 1);
    EXPECT_EQ(blended, 0xff00ff00u);   // outside the clip
    EXPECT_EQ(at(3, 2), 0xff00ff00u);  // the second row is clipped
    // The wider clip now lets column 5 and row 2 through. Column 5 was untouched before, so it is
    // blended just once: blue 255 * 128 / 255 = 128 over 127 of green.
    ASSERT_TRUE(BlendRuns(s, {0, 0, 6, 3}, 2, 1, pixels, 4, runs));
    std::uint32_t mixed = at(5, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xff), 128, 2);       // half the blue
    EXPECT_NEAR(static_cast<int>(mixed >> 8 & 0xff), 127, 2);  // half the green left
    EXPECT_EQ(at(4, 2), red);
    SDL_FreeSurface(s);
}
