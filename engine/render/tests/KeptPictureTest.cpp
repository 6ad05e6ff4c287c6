#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/PictureRuns.h"
#include "engine/render/Text.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;
using render_test::Near;
using render_test::RenderTest;

namespace {

const Color kRed = Color::Bytes(255, 0, 0);
const Color kGreen = Color::Bytes(0, 255, 0);

// The scales of a dialog popping in, frame by frame, until it settles.
constexpr float kPopIn[] = {0.8f, 1.026f, 1.053f, 1.041f, 0.984f, 0.98f, 1.002f, 1.0f, 1.0f, 1.0f};
constexpr size_t kPopInFrames = sizeof kPopIn / sizeof kPopIn[0];

// A small dialog: a translucent sliced panel with a picture and a text on it.
struct Dialog {
    Node* root = nullptr;
    Image* picture = nullptr;
    Text* label = nullptr;
};

// Every pixel of a software canvas, queued drawing finished.
std::vector<std::uint32_t> PixelsOf(SoftwareCanvas& canvas) {
    SDL_RenderFlush(canvas.renderer());
    SDL_Surface* s = canvas.surface();
    std::vector<std::uint32_t> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    return out;
}

// Pixels whose channels differ by more than a quarter of their range.
size_t FarApart(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    size_t far = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            int d = static_cast<int>(a[i] >> shift & 0xff) - static_cast<int>(b[i] >> shift & 0xff);
            if (d > 64 || d < -64) {
                ++far;
                break;
            }
        }
    return far;
}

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

// With and without a RestScale on the dialog: its pictures are kept at rest, or at the
// scale of a frame of the pop-in.
class PopInTest : public RenderTest, public testing::WithParamInterface<bool> {
protected:
    Dialog MakeDialog(float scale) {
        Dialog d;
        d.root = Box(root_, {0, 0}, {720, 1280}, "Dialog");
        d.root->SetLocalScale(scale);
        if (GetParam()) d.root->AddComponent<RestScale>();
        Image* panel = Plain(d.root, {0, 0}, {400, 300}, {1, 1, 1, 0.9f});
        panel->SetSprite("Test", "frame");
        panel->imageType = ImageType::Sliced;
        // Not quite opaque, so it is kept as a picture rather than copied as it is.
        d.picture = Plain(panel->node(), {0, 50}, {200, 80}, {1, 1, 1, 0.95f});
        d.picture->SetSprite("Test", "split");
        d.label = Box(panel->node(), {0, -80}, {360, 80})->AddComponent<Text>();
        d.label->SetText("Level complete");
        d.label->fontSize = 40;
        d.label->color = Color::Black();
        return d;
    }
    // The canvas after `frames` frames of a dialog made at `scale` and left there.
    std::vector<std::uint32_t> DrawnAt(float scale, int frames) {
        Dialog d = MakeDialog(scale);
        for (int i = 0; i < frames; ++i) Render();
        std::vector<std::uint32_t> pixels = PixelsOf(*canvas_);
        Node::DestroyImmediate(d.root);
        return pixels;
    }
};

// While the dialog grows and shrinks, its graphics are drawn stretched from their kept
// pictures: close to drawing them afresh at each scale. Once it holds still it is drawn
// exactly as a dialog that never moved.
TEST_P(PopInTest, APopInLooksLikeDrawingEachFrameAfreshAndSettlesExactly) {
    std::vector<std::vector<std::uint32_t>> popIn;
    Dialog d = MakeDialog(kPopIn[0]);
    for (float scale : kPopIn) {
        d.root->SetLocalScale(scale);
        Render();
        popIn.push_back(PixelsOf(*canvas_));
    }
    Render();  // the settled scale kept
    Render();
    std::vector<std::uint32_t> settled = PixelsOf(*canvas_);
    Node::DestroyImmediate(d.root);

    // A tenth of the canvas is dialog; resampled edges and the text, grown from its first
    // rasterisation, differ here and there.
    const size_t allowed = popIn[0].size() / 250;
    for (size_t i = 0; i < kPopInFrames; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i << " at scale " << kPopIn[i]);
        EXPECT_LE(FarApart(popIn[i], DrawnAt(kPopIn[i], 1)), allowed);
    }
    EXPECT_EQ(FarApart(settled, DrawnAt(1.0f, static_cast<int>(kPopInFrames) + 2)), 0u);
    EXPECT_TRUE(settled == DrawnAt(1.0f, static_cast<int>(kPopInFrames) + 2)) << "not pixel for pixel";
}

// A change to what the dialog shows while it pops in is drawn at once, not the picture
// kept from before.
TEST_P(PopInTest, AChangeDuringThePopInIsShownAtOnce) {
    const float scale = kPopIn[4];
    // Dark ink of the label's row between two layout x positions, on the dialog as scaled.
    auto inkBetween = [&](float from, float to) {
        int dark = 0;
        for (float x = from; x <= to; x += 1)
            for (float y = -95; y <= -65; y += 3)
                if (At(Vec2{x, y} * scale).r < 0.5f) ++dark;
        return dark;
    };
    const struct {
        const char* name;
        std::function<void(Dialog&)> change;
        std::function<void()> check;
    } cases[] = {
        {"tint",
         [](Dialog& d) {
             d.picture->color = {0.5f, 0.5f, 0.5f, 0.95f};
         },
         [&] {
             EXPECT_NEAR(At(Vec2{-50, 50} * scale).r, 0.5f, 0.06f);
         }},
        {"sprite", [](Dialog& d) { d.picture->SetSprite("Test", "frame"); },
         [&] {
             EXPECT_TRUE(Near(At(Vec2{-90, 50} * scale), {0, 0, 0.95f, 1}, 0.06f));
         }},
        {"text", [](Dialog& d) { d.label->SetText("OK"); },
         [&] {
             EXPECT_EQ(inkBetween(-170, -60), 0);  // "Level complete" reached out here
             EXPECT_GT(inkBetween(-20, 20), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d = MakeDialog(kPopIn[0]);
        for (size_t i = 0; i < 4; ++i) {
            d.root->SetLocalScale(kPopIn[i]);
            Render();
        }
        ASSERT_NEAR(At(Vec2{-50, 50} * kPopIn[3]).r, 1.0f, 0.06f);  // the picture's red half
        ASSERT_GT(inkBetween(-170, -60), 0);
        c.change(d);
        d.root->SetLocalScale(scale);
        Render();
        c.check();
        Node::DestroyImmediate(d.root);
    }
}

INSTANTIATE_TEST_SUITE_P(KeptAt, PopInTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Rest" : "AFrame"; });

TEST(PictureRuns, StretchedPicturesTakeThePixelUnderEachCentre) {
    // Two rows of four: red, red, half-transparent blue, clear; then green all along.
    KeptPicture pic;
    const std::uint32_t red = 0xffff0000, blue = 0x800000ff, clear = 0, green = 0xff00ff00;
    pic.width = 4, pic.height = 2;
    pic.pixels = {red, red, blue, clear, green, green, green, green};
    pic.runs = RunsOf(pic.pixels, 4, 2);
    pic.rowStarts = RowStartsOf(pic.runs, 2);
    ASSERT_EQ(pic.rowStarts, (std::vector<int>{0, 2, 3}));
    const std::uint32_t white = 0xffffffff;
    const struct {
        const char* name;
        float x, y, kx, ky;
        SDL_Rect clip;
        std::vector<const char*> rows;  // r red, b blended blue, g green, . untouched
    } cases[] = {
        {"as it is", 1, 1, 1, 1, {0, 0, 10, 6}, {"..........", ".rrb......", ".gggg.....", ".........."}},
        {"twice as large",
         1,
         0,
         2,
         2,
         {0, 0, 10, 6},
         {".rrrrbb...", ".rrrrbb...", ".gggggggg.", ".gggggggg.", ".........."}},
        {"half as large", 0, 0, 0.5f, 0.5f, {0, 0, 10, 6}, {"gg........", ".........."}},
        {"off by part of a pixel", 0.6f, 0, 1, 1, {0, 0, 10, 6}, {".rrb......", ".gggg....."}},
        {"clipped", 1, 0, 2, 2, {2, 1, 4, 2}, {"..........", "..rrrb....", "..gggg....", ".........."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 6, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, white);
        ASSERT_TRUE(BlendRunsScaled(s, c.clip, c.x, c.y, c.kx, c.ky, pic));
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (int x = 0; x < 10; ++x) {
                std::uint32_t p =
                    static_cast<std::uint32_t*>(s->pixels)[static_cast<int>(y) * s->pitch / 4 + x];
                char want = c.rows[y][x];
                char got = p == white                                     ? '.'
                           : p == red                                     ? 'r'
                           : p == green                                   ? 'g'
                           : (p & 0xff) > 0xb0 && (p >> 16 & 0xff) > 0x70 ? 'b'
                                                                          : '?';
                EXPECT_EQ(got, want) << "at " << x << "," << y;
            }
        SDL_FreeSurface(s);
    }
}

TEST(PictureRuns, SkipTransparentCopyOpaqueAndBlendTheRest) {
    const std::uint32_t clear = 0x00ffffff, red = 0xffff0000, half = 0x800000ff;
    std::vector<std::uint32_t> pixels = {clear, red, red, half, clear, half, red, clear};
    std::vector<PictureRun> runs = RunsOf(pixels, 4, 2);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].y == 0 && runs[0].x == 1 && runs[0].length == 2 && runs[0].opaque);
    EXPECT_TRUE(runs[1].y == 0 && runs[1].x == 3 && runs[1].length == 1 && !runs[1].opaque);
    EXPECT_TRUE(runs[3].y == 1 && runs[3].x == 2 && runs[3].length == 1 && runs[3].opaque);
    // Pixels inside a hole are left out, whatever they hold.
    std::vector<PictureRun> holed = RunsOf(pixels, 4, 2, {2, 0, 2, 1});
    ASSERT_EQ(holed.size(), 3u);
    EXPECT_TRUE(holed[0].y == 0 && holed[0].x == 1 && holed[0].length == 1 && holed[0].opaque);
    EXPECT_TRUE(holed[1].y == 1 && holed[1].x == 1 && !holed[1].opaque);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xff00ff00);
    // Placed one right and one down, clipped at the surface's right edge and its last row.
    ASSERT_TRUE(BlendRuns(s, {0, 0, 5, 2}, 2, 1, pixels, 4, runs));
    auto at = [&](int x, int y) { return static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; };
    EXPECT_EQ(at(2, 1), 0xff00ff00u);  // transparent: left alone
    EXPECT_EQ(at(3, 1), red);
    std::uint32_t blended = at(5, 1);
    EXPECT_EQ(blended, 0xff00ff00u);   // outside the clip
    EXPECT_EQ(at(3, 2), 0xff00ff00u);  // the second row is clipped
    ASSERT_TRUE(BlendRuns(s, {0, 0, 6, 3}, 2, 1, pixels, 4, runs));
    std::uint32_t mixed = at(5, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xff), 128, 2);       // half the blue
    EXPECT_NEAR(static_cast<int>(mixed >> 8 & 0xff), 127, 2);  // half the green left
    EXPECT_EQ(at(4, 2), red);
    SDL_FreeSurface(s);
}

// Blending works four pixels at a time where it can: every run length, pixel for pixel
// the arithmetic of SDL's own alpha blit (each colour d + (s - d) * a / 256 rounded down,
// alpha a + d * (255 - a) / 256), straight and stretched.
TEST(PictureRuns, BlendingIsSdlsArithmeticForEveryRunLength) {
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    auto over = [](std::uint32_t s, std::uint32_t d) {
        const std::uint32_t a = s >> 24;
        std::uint32_t out = (a + (d >> 24) * (255 - a) / 256) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const int sc = static_cast<int>(s >> shift & 0xff), dc = static_cast<int>(d >> shift & 0xff);
            const int c = dc + static_cast<int>(std::floor((sc - dc) * static_cast<int>(a) / 256.0));
            out |= static_cast<std::uint32_t>(c) << shift;
        }
        return out;
    };
    for (int length = 1; length <= 13; ++length) {
        KeptPicture pic;
        pic.width = length, pic.height = 1;
        for (int i = 0; i < length; ++i) pic.pixels.push_back((next() % 254 + 1) << 24 | (next() & 0xffffff));
        pic.runs = {{0, 0, length, false}};
        pic.rowStarts = {0, 1};
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        std::vector<std::uint32_t> under(16);
        for (auto& p : under) p = next();
        std::memcpy(px, under.data(), 64);
        std::memcpy(px + s->pitch / 4, under.data(), 64);
        ASSERT_TRUE(BlendRuns(s, {0, 0, 16, 2}, 1, 0, pic.pixels, length, pic.runs));
        ASSERT_TRUE(BlendRunsScaled(s, {0, 0, 16, 2}, 1, 1, 1, 1, pic));
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t want =
                    x >= 1 && x <= length ? over(pic.pixels[x - 1], under[x]) : under[x];
                EXPECT_EQ(px[row * s->pitch / 4 + x], want)
                    << "length " << length << " row " << row << " at " << x;
            }
        SDL_FreeSurface(s);
    }
}
