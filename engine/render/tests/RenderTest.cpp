/*
 * Builds small scenes under the fixture's root, renders them in software and checks single pixels
 * against colours worked out by hand. The fixture's canvas is as large as the layout, so one
 * layout unit is one pixel, with the origin at the centre and y pointing up. The background is
 * black, so a black probe usually means that nothing was drawn there. Near compares red, green and
 * blue and ignores alpha. Tests that loop over cases on the shared root destroy each image before
 * the next one. The blended fill is tested without the fixture, byte for byte against SDL's own
 * result.
 */
#include <gtest/gtest.h>

#include "engine/render/BlendFill.h"
#include "engine/render/Graphic.h"
#include "engine/render/Text.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;
using render_test::Near;
using render_test::RenderTest;

namespace {
const Color kRed = Color::Bytes(255, 0, 0);
const Color kGreen = Color::Bytes(0, 255, 0);
const Color kBlue = Color::Bytes(0, 0, 255);
}  // namespace

TEST_F(RenderTest, PlainAndTintedSpriteImagesFillTheirRectangle) {
    Plain(root_, {-200, 0}, {100, 100}, kRed);
    Image* split = Plain(root_, {200, 0}, {200, 100}, Color::Bytes(255, 255, 255));
    ASSERT_TRUE(split->SetSprite("Test", "split"));
    split->color = Color::Bytes(255, 255, 255, 255) * Color{1, 1, 1, 1};
    Render();
    EXPECT_TRUE(Near(At({-200, 0}), kRed));
    EXPECT_TRUE(Near(At({-260, 0}), Color::Black()));  // outside the 100 x 100 box
    EXPECT_TRUE(Near(At({150, 0}), kRed));             // the sprite's left half, stretched
    EXPECT_TRUE(Near(At({250, 0}), kGreen));

    // The tint multiplies the sprite's own colour, so pure red at half tint reads 0.5 in red and
    // stays 0 elsewhere.
    split->color = {0.5f, 0.5f, 0.5f, 1};
    Render();
    EXPECT_TRUE(Near(At({150, 0}), {0.5f, 0, 0, 1}, 0.02f));
}

TEST_F(RenderTest, SlicedImageKeepsItsBorderAtNativeSize) {
    Image* img = Plain(root_, {0, 0}, {300, 120}, Color::White());
    img->SetSprite("Test", "frame");
    img->imageType = ImageType::Sliced;
    img->color = {1, 1, 0.5f, 1};
    Render();
    // The rectangle spans x -150..150, y -60..60; its border is 10 layout units wide.
    EXPECT_TRUE(Near(At({-145, 0}), {0, 0, 0.5f, 1}));  // left border, tinted blue
    EXPECT_TRUE(Near(At({0, 55}), {0, 0, 0.5f, 1}));    // top border
    EXPECT_TRUE(Near(At({-130, 0}), {1, 1, 0.5f, 1}));  // already the centre: stretched, it would be border
    EXPECT_TRUE(Near(At({0, 0}), {1, 1, 0.5f, 1}));

    img->imageType = ImageType::Simple;
    Render();
    // Stretched whole, the 30-pixel sprite grows tenfold across, so its 10-pixel border covers x
    // -150 to -50 and now includes this point.
    EXPECT_TRUE(Near(At({-130, 0}), {0, 0, 0.5f, 1}));
}

// Scaled to a fraction of a pixel (a dialog scaling in), a sliced image's patches still
// meet: no pixel inside it shows the black underneath. Both kinds of middle: one colour
// (filled) and a picture (stretched).
TEST_F(RenderTest, SlicedImagesHaveNoSeamsAtAnyScale) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // The middle is split into a white and a yellow half, so it can't be drawn as a fill of one
    // colour and has to be stretched.
    SDL_Rect left{10, 10, 5, 10}, right{15, 10, 5, 10};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 255, 255, 0, 255));
    engine::AtlasLibrary::Get().Add(engine::SpriteAtlas::FromFrameMap(
        "Pictured",
        R"({"frames": {"pictured": {"x": 0, "y": 0, "w": 30, "h": 30, "border": [10, 10, 10, 10]}}})", s));
    struct Case {
        const char* atlas;
        const char* sprite;
    } cases[] = {{"Test", "frame"}, {"Pictured", "pictured"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // The fractional position keeps the patch edges off whole pixels even at scales where the
        // sizes come out even.
        Image* img = Plain(root_, {0.37f, -0.21f}, {300, 120}, Color::White());
        ASSERT_TRUE(img->SetSprite(c.atlas, c.sprite));
        img->imageType = ImageType::Sliced;
        // The odd step gives 29 scales, each of which puts the patch edges at other fractions of a
        // pixel.
        for (float scale = 0.5f; scale <= 1.0f; scale += 0.0173f) {
            img->node()->SetLocalScale(scale);
            Render();
            const float hw = 150 * scale, hh = 60 * scale;
            int seams = 0;
            // Scans the image's inside, two pixels in from each edge, because the rim may be
            // partly covered or shifted by the fractional position. At scale 0.5 the half sizes
            // are 75 and 30, so x runs from 287 to 432 and y from 612 to 667.
            for (int y = static_cast<int>(640 - hh) + 2; y < static_cast<int>(640 + hh) - 2; ++y)
                for (int x = static_cast<int>(360 - hw) + 2; x < static_cast<int>(360 + hw) - 2; ++x)
                    if (Near(canvas_->PixelAt(x, y), Color::Black(), 0.1f)) ++seams;
            EXPECT_EQ(seams, 0) << "scale " << scale;
        }
        // If the first image stayed, it would show through gaps in the second one, and these would
        // no longer count as black.
        engine::Node::DestroyImmediate(img->node());
    }
}

// The boxes span x -50 to 50 and 0 to 100, so x = 25 lies in both and shows whichever is drawn
// last. The steps build on each other: once the red node is inactive, disabling the blue component
// leaves the background.
TEST_F(RenderTest, LaterSiblingsDrawOnTopAndInactiveNodesNotAtAll) {
    Image* a = Plain(root_, {0, 0}, {100, 100}, kRed);
    Image* b = Plain(root_, {50, 0}, {100, 100}, kBlue);
    Render();
    EXPECT_TRUE(Near(At({25, 0}), kBlue));
    b->node()->SetAsFirstSibling();
    Render();
    EXPECT_TRUE(Near(At({25, 0}), kRed));
    a->node()->SetActive(false);
    Render();
    EXPECT_TRUE(Near(At({25, 0}), kBlue));
    b->SetEnabled(false);
    Render();
    EXPECT_TRUE(Near(At({25, 0}), Color::Black()));
}

// The child's offset (20, 0) is doubled to (40, 0) and turned anticlockwise to (0, 40), which puts
// its centre at (100, 140). The second probe, (140, 100), is where it would be with the scale but
// without the turn. The parent has no size of its own, yet its transform still applies.
TEST_F(RenderTest, ChildrenFollowParentRotationAndScale) {
    Node* parent = Box(root_, {100, 100}, {0, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale(2);
    Plain(parent, {20, 0}, {20, 4}, kGreen);  // after the turn it lies above the parent, 40 units up
    Render();
    EXPECT_TRUE(Near(At({100, 140}), kGreen));
    EXPECT_TRUE(Near(At({140, 100}), Color::Black()));
}

// The outer mask spans -50 to 50 both ways and the nested one x 20 to 60, y -20 to 20. Both
// children are far larger than their masks, so any edge seen between the probes comes from
// clipping and not from the images' own size.
TEST_F(RenderTest, RectMaskClipsItsSubtree) {
    Node* mask = Box(root_, {0, 0}, {100, 100});
    mask->AddComponent<RectMask>();
    Plain(mask, {0, 0}, {400, 400}, kRed);
    Node* nested = Box(mask, {40, 0}, {40, 40});
    nested->AddComponent<RectMask>();
    Plain(nested, {0, 0}, {400, 400}, kBlue);
    Plain(root_, {0, 150}, {50, 50}, kGreen);  // a sibling after the mask is not clipped
    Render();
    EXPECT_TRUE(Near(At({-40, 0}), kRed));
    EXPECT_TRUE(Near(At({-60, 0}), Color::Black()));
    EXPECT_TRUE(Near(At({0, 60}), Color::Black()));
    EXPECT_TRUE(Near(At({35, 0}), kBlue));
    EXPECT_TRUE(Near(At({45, 0}), kBlue));
    EXPECT_TRUE(Near(At({40, 30}), kRed));  // outside the nested mask, inside the outer one
    EXPECT_TRUE(Near(At({0, 150}), kGreen));
}

// Each case names a point inside the filled part and one outside it. Origin 0 fills from the left
// or the bottom and horizontal origin 1 from the right, so a quarter from the right covers x 25 to
// 50: 40 is filled and 0 is not. Three quarters clockwise from the top leave just the top-left
// quadrant empty.
TEST_F(RenderTest, FilledImagesShowTheirFraction) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 on, off;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {-25, 0}, {25, 0}},
        {FillMethod::Horizontal, 1, 0.25f, {40, 0}, {0, 0}},
        {FillMethod::Vertical, 0, 0.5f, {0, -25}, {0, 25}},
        // Radial from the top, clockwise: a quarter is the top-right quadrant.
        {FillMethod::Radial360, 2, 0.25f, {25, 25}, {-25, 25}},
        {FillMethod::Radial360, 2, 0.75f, {-25, -25}, {-25, 25}},
    };
    for (const Case& c : cases) {
        Image* img = Plain(root_, {0, 0}, {100, 100}, kGreen);
        img->imageType = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        Render();
        EXPECT_TRUE(Near(At(c.on), kGreen)) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_TRUE(Near(At(c.off), Color::Black())) << static_cast<int>(c.method) << " " << c.amount;
        Node::DestroyImmediate(img->node());
    }
}

// The output is twice the layout's width at the same height, so the scale stays 1 and the spare
// 720 pixels become two bars of 360. Output x 370 is therefore screen x 10, and the two
// conversions must undo each other.
TEST_F(RenderTest, LayoutIsLetterboxedIntoAWiderOutput) {
    SoftwareCanvas wide(1440, 1280);
    Renderer r(wide.renderer());
    r.barColor = kBlue;
    r.backgroundColor = Color::Black();
    Plain(root_, {-360 + 10, 0}, {20, 20}, kRed);  // at the layout's left edge
    r.RenderFrame();
    EXPECT_TRUE(Near(wide.PixelAt(100, 640), kBlue));
    EXPECT_TRUE(Near(wide.PixelAt(360 + 10, 640), kRed));
    EXPECT_EQ(r.OutputToScreen({370, 640}), Vec2(10, 640));
    EXPECT_EQ(r.ScreenToOutput({10, 640}), Vec2(370, 640));
}

TEST_F(RenderTest, TextIsDrawnInItsColourAndRasterisedOnlyWhenItChanges) {
    Plain(root_, {0, 0}, {400, 100}, Color::White());
    Text* text = Box(root_, {0, 0}, {400, 100})->AddComponent<Text>();
    text->SetText("WWWWWW");
    text->fontSize = 60;
    text->color = kBlue;
    Render();
    int blue = 0;
    for (int x = -150; x <= 150; x += 2)
        if (Near(At({static_cast<float>(x), 0}), kBlue, 0.1f)) ++blue;
    // The row is sampled at 151 points. More than ten blue ones show that there are letters
    // without tying the test to exact glyph shapes.
    EXPECT_GT(blue, 10);
    EXPECT_TRUE(Near(At({-190, 0}), Color::White()));  // centred: the left edge stays blank
    Render();
    text->color = kRed;  // colour is a tint of the same texture
    Render();
    EXPECT_EQ(text->rasterCount(), 1);
    text->SetText("W");
    Render();
    EXPECT_EQ(text->rasterCount(), 2);
}

TEST_F(RenderTest, ScaledTextRidesOutAnAnimationAndIsRedoneAtItsSettledSize) {
    Node* box = Box(root_, {0, 0}, {400, 100});
    Text* text = box->AddComponent<Text>();
    text->SetText("Pop");
    text->fontSize = 40;
    box->SetLocalScale(0.8f);  // a dialog popping in grows, overshoots, then settles
    Render();
    EXPECT_EQ(text->rasterCount(), 1);
    // The raster made at 0.8 is stretched to as much as 1.053, about 1.3 times its size, without
    // being redone.
    for (float scale : {1.026f, 1.053f, 1.041f, 0.984f, 1.01f}) {
        box->SetLocalScale(scale);
        Render();
    }
    EXPECT_EQ(text->rasterCount(), 1);  // within the tolerance while it moves
    box->SetLocalScale(1.0f);
    Render();
    // The scale has just changed again, so this frame still uses the old raster. It takes a
    // further frame at the same scale to count as settled.
    EXPECT_EQ(text->rasterCount(), 1);
    Render();  // held still: redone once at the exact size, then kept
    Render();
    EXPECT_EQ(text->rasterCount(), 2);
}

TEST_F(RenderTest, TextAlignmentPlacesTheBlockInTheRectangle) {
    Text* text = Box(root_, {0, 0}, {600, 200})->AddComponent<Text>();
    text->SetText("Hi");
    text->fontSize = 40;
    text->align = TextAlign::TopLeft;
    text->color = kGreen;
    Render();
    // Looks for a pixel near the text's colour on a grid of two units. The wide tolerance also
    // accepts the softened edges of the letters.
    auto inkIn = [&](float x0, float x1, float y0, float y1) {
        for (float y = y0; y <= y1; y += 2)
            for (float x = x0; x <= x1; x += 2)
                if (Near(At({x, y}), kGreen, 0.3f)) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(-300, -250, 50, 100));
    // The middle has to be empty as well, or text running through the whole rectangle would pass.
    EXPECT_FALSE(inkIn(-50, 50, -20, 20));
    text->align = TextAlign::BottomRight;
    Render();
    EXPECT_TRUE(inkIn(250, 300, -100, -50));
    EXPECT_FALSE(inkIn(-300, -250, 50, 100));
}

TEST_F(RenderTest, CanvasGroupFadesItsSubtree) {
    Node* group = Box(root_, {0, 0}, {0, 0});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Plain(group, {0, 0}, {50, 50}, Color::White());
    Render();
    // Half-transparent white over the black background reads as mid grey.
    EXPECT_TRUE(Near(At({0, 0}), {0.5f, 0.5f, 0.5f, 1}, 0.02f));
}

// The sprite is twice as wide as high, so in a 100 x 100 box it becomes 100 x 50 and reaches y 25:
// the probe at 20 hits it and the one at 40 misses. SetNativeSize then changes the node's own
// size, which needs no render to be seen.
TEST_F(RenderTest, NativeSizeAndPreservedAspectFollowTheSprite) {
    Image* img = Plain(root_, {0, 0}, {100, 100}, Color::White());
    img->SetSprite("Test", "split");  // 20 x 10
    img->preserveAspect = true;
    Render();
    EXPECT_TRUE(Near(At({-25, 20}), kRed));  // fitted to 100 x 50, centred
    EXPECT_TRUE(Near(At({-25, 40}), Color::Black()));
    img->SetNativeSize();
    EXPECT_EQ(img->node()->Size(), Vec2(20, 10));
}

TEST_F(RenderTest, BrokenTransformsAreSkippedNotDrawn) {
    Image* nan = Plain(root_, {0, 0}, {100, 100}, kRed);
    nan->node()->SetLocalPosition({NAN, 0, 0});
    // Drawn at its stated size, this image would cover the whole canvas in blue, so the black
    // probe at the centre shows that both it and the NaN one were skipped.
    Image* huge = Plain(root_, {0, 0}, {1e12f, 1e12f}, kBlue);
    Image* fill = Plain(root_, {200, 0}, {100, 100}, kGreen);
    fill->imageType = ImageType::Filled;
    // Written straight to the field, so the NaN reaches the drawing code whatever the setter would
    // do with it.
    fill->fillAmount = NAN;
    Plain(root_, {-200, 0}, {50, 50}, kGreen);
    Render();
    EXPECT_TRUE(Near(At({0, 0}), Color::Black()));
    EXPECT_TRUE(Near(At({200, 0}), Color::Black()));
    EXPECT_TRUE(Near(At({-200, 0}), kGreen));  // the rest of the frame is drawn
    (void)huge;
}

// The probes follow the middles of the two halves, (-50, 0) and (50, 0), through scale first and
// rotation second. At 30 degrees the red one lands at about (-43, -25). Mirrored, it moves to (50,
// 0), and the turn by 90 then takes it to (0, 50).
TEST_F(RenderTest, TurnedAndMirroredSpritesKeepTheirOrientation) {
    // "split" is red on the left, green on the right; 200 x 100 here.
    struct Case {
        float rotation;
        Vec2 scale;
        Vec2 red, green;
    } cases[] = {
        {90, {1, 1}, {0, -50}, {0, 50}},  // turned anticlockwise: left side down
        {-90, {1, 1}, {0, 50}, {0, -50}},   {180, {1, 1}, {50, 0}, {-50, 0}},
        {90, {-1, 1}, {0, 50}, {0, -50}},  // mirrored, then turned
        {30, {1, 1}, {-43, -25}, {43, 25}},
    };
    for (const Case& c : cases) {
        Image* img = Plain(root_, {0, 0}, {200, 100}, Color::White());
        img->SetSprite("Test", "split");
        img->node()->SetLocalRotation(c.rotation);
        img->node()->SetLocalScale({c.scale.x, c.scale.y, 1});
        Render();
        EXPECT_TRUE(Near(At(c.red), kRed, 0.1f)) << c.rotation << " " << c.scale.x;
        EXPECT_TRUE(Near(At(c.green), kGreen, 0.1f)) << c.rotation << " " << c.scale.x;
        Node::DestroyImmediate(img->node());
    }
}

TEST(BlendFill, GivesExactlyWhatSdlsOwnBlendedFillGives) {
    struct Case {
        SDL_Rect rect;
        SDL_Color color;
    } cases[] = {
        {{0, 0, 64, 8}, {0, 0, 0, 128}},           // a dimming layer
        {{3, 1, 37, 5}, {255, 255, 255, 1}},       // an odd width: the last pixels one by one
        {{-10, -2, 30, 30}, {10, 200, 90, 254}},   // partly outside the picture
        {{60, 6, 40, 40}, {255, 128, 0, 255}},     // opaque
        {{100, 100, 5, 5}, {255, 255, 255, 200}},  // wholly outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rect " << c.rect.x << "," << c.rect.y << " alpha " << int(c.color.a));
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        // Every byte value somewhere underneath, alpha included.
        auto* px = static_cast<Uint8*>(ours->pixels);
        // Seven is odd, so i * 7 runs through all 256 byte values along a row of 256 bytes. Adding
        // i / 256 shifts each row by one, as the rows would otherwise be identical.
        for (int i = 0; i < ours->pitch * ours->h; ++i) px[i] = static_cast<Uint8>(i * 7 + i / 256);
        SDL_memcpy(theirs->pixels, ours->pixels, static_cast<size_t>(ours->pitch) * ours->h);
        // The fill must also report success for a rectangle that lies wholly outside the surface,
        // where it has nothing to change.
        ASSERT_TRUE(BlendFill(ours, c.rect, c.color));
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(sdl, &c.rect);
        // SDL may hold the fill in its queue, so it has to be carried out before the bytes are
        // compared.
        SDL_RenderFlush(sdl);
        // Compares the whole surface, so a write outside the clipped rectangle fails the test just
        // as a wrong blend does.
        EXPECT_EQ(SDL_memcmp(ours->pixels, theirs->pixels, static_cast<size_t>(ours->pitch) * ours->h), 0);
        // The software renderer draws into the surface it was given, so it goes before that
        // surface is freed.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

TEST_F(RenderTest, OneColourSpritesAndSlicedMiddlesAreFilledInTheirTint) {
    // "panel": 30 x 30 white with red 10 x 10 corners, border 10: only its middle is one colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    for (int y : {0, 20})
        for (int x : {0, 20}) {
            SDL_Rect corner{x, y, 10, 10};
            SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        }
    SDL_Rect white{32, 0, 8, 8};
    SDL_FillRect(s, &white, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    AtlasLibrary::Get().Add(SpriteAtlas::FromFrameMap("Panels", R"({"frames": {
        "panel": {"x": 0, "y": 0, "w": 30, "h": 30, "border": [10, 10, 10, 10]},
        "white": {"x": 32, "y": 0, "w": 8, "h": 8, "border": [2, 2, 2, 2]}}})",
                                                      s));
    Image* panel = Plain(root_, {-150, 0}, {300, 300}, Color::Bytes(0, 0, 255));
    ASSERT_TRUE(panel->SetSprite("Panels", "panel"));
    panel->imageType = ImageType::Sliced;
    Image* dim = Plain(root_, {200, 0}, {100, 100}, Color::Bytes(0, 255, 0, 128));
    ASSERT_TRUE(dim->SetSprite("Panels", "white"));
    dim->imageType = ImageType::Sliced;
    Node* masked = Box(root_, {200, 300}, {50, 50});
    masked->AddComponent<RectMask>();
    // The image is 400 units wide under a 50-unit mask, so a fill that ignored the clip would
    // reach the probes 40 above and 60 to the left of the centre.
    Image* clippedFill = Plain(masked, {0, 0}, {400, 400}, Color::White());
    ASSERT_TRUE(clippedFill->SetSprite("Panels", "white"));

    Render();
    EXPECT_TRUE(Near(At({-150, 0}), kBlue));                          // the filled middle
    EXPECT_TRUE(Near(At({-150, 140}), kBlue));                        // an edge piece, stretched
    // Red multiplied by a blue tint gives black. A fill that spread from the middle over the
    // corners would show blue here.
    EXPECT_TRUE(Near(At({-295, 145}), Color::Black(), 0.02f));        // corner: red tinted blue
    EXPECT_TRUE(Near(At({200, 0}), {0, 128 / 255.0f, 0, 1}, 0.01f));  // half green over black
    EXPECT_TRUE(Near(At({200, 300}), Color::White()));
    EXPECT_TRUE(Near(At({200, 340}), Color::Black()));  // clipped by the mask
    EXPECT_TRUE(Near(At({140, 300}), Color::Black()));
}

// Both images share one texture and the opaque one is drawn first, so whatever way of drawing
// suits it must not carry over to the faded one.
TEST_F(RenderTest, OpaqueSpritesCoverWhatIsUnderneathAndFadedOnesStillBlend) {
    Plain(root_, {0, 0}, {600, 200}, kGreen);
    Image* solid = Plain(root_, {-150, 0}, {200, 100}, Color::White());
    ASSERT_TRUE(solid->SetSprite("Test", "split"));  // opaque: red left, green right
    Image* faded = Plain(root_, {150, 0}, {200, 100}, Color{1, 1, 1, 0.5f});
    ASSERT_TRUE(faded->SetSprite("Test", "split"));  // the same texture, drawn after
    Render();
    // The tolerance is less than one step of a byte, 1/255, so the red must be exact, with no
    // trace of the green below.
    EXPECT_TRUE(Near(At({-200, 0}), kRed, 0.001f));
    // The sprite's red half at alpha 0.5 over green leaves half of each.
    EXPECT_TRUE(Near(At({100, 0}), {0.5f, 0.5f, 0, 1}, 0.02f));
}
