/*
 * Checks how sprite atlases are built from frame maps and pictures, and how the shared library
 * finds them. Small maps and surfaces made in memory cover damaged frames, unreadable maps and
 * pixel layouts. The last test loads the game's own atlases twice, without and with a picture
 * decoder, and compares every sprite. The library, its picture reader and the asset roots outlive
 * a test, so the tests that change them clear or reset them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/SdlRendering.h"
#include "engine/render/SpriteAtlas.h"

using namespace engine;

namespace {
// A surface whose size matters and whose pixels do not.
SDL_Surface* Picture(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

TEST(AtlasTest, FrameMapKeepsGoodFramesAndDropsDamagedOnes) {
    LogCapture log;
    // Against a 64 x 32 picture, "outside" starts at x 60 and would end at 68, past the edge. A
    // bad rectangle costs the whole frame, while a bad border is clamped or dropped and the frame
    // stays.
    const char* map = R"({"image": "X.png", "frames": {
        "ok": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [2, 3, 2, 3]},
        "outside": {"x": 60, "y": 0, "w": 8, "h": 8},
        "negative": {"x": -1, "y": 0, "w": 8, "h": 8},
        "empty": {"x": 0, "y": 0, "w": 0, "h": 8},
        "text": {"x": "0", "y": 0, "w": 8, "h": 8},
        "hugeBorder": {"x": 8, "y": 0, "w": 8, "h": 8, "border": [100, 0, 0, 0]},
        "badBorder": {"x": 8, "y": 8, "w": 8, "h": 8, "border": "wide"}}})";
    auto atlas = SpriteAtlas::FromFrameMap("A", map, Picture(64, 32));
    ASSERT_TRUE(atlas);
    const Sprite* ok = atlas->Find("ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), Vec2(8, 8));
    EXPECT_EQ(ok->border.bottom, 3);
    EXPECT_FALSE(atlas->Find("outside"));
    EXPECT_FALSE(atlas->Find("negative"));
    EXPECT_FALSE(atlas->Find("empty"));
    EXPECT_FALSE(atlas->Find("text"));
    ASSERT_TRUE(atlas->Find("hugeBorder"));
    EXPECT_EQ(atlas->Find("hugeBorder")->border.left, 8);  // clamped to the frame
    ASSERT_TRUE(atlas->Find("badBorder"));
    EXPECT_TRUE(atlas->Find("badBorder")->border.empty());
    EXPECT_TRUE(log.Contains("bad frame outside"));
}

TEST(AtlasTest, UnreadableMapsAndMissingAtlasesGiveNullWithOneLogLine) {
    LogCapture log;
    // Three separate failures: text that is not JSON, frames given as a list instead of an object,
    // and a valid map with no picture.
    EXPECT_FALSE(SpriteAtlas::FromFrameMap("B", "{not json", Picture(4, 4)));
    EXPECT_FALSE(SpriteAtlas::FromFrameMap("B", R"({"frames": []})", Picture(4, 4)));
    EXPECT_FALSE(SpriteAtlas::FromFrameMap("B", R"({"frames": {}})", nullptr));

    AtlasLibrary& lib = AtlasLibrary::Get();
    lib.Clear();
    // Drops what the failed maps above logged, so the search below sees only the library's lines.
    log.Clear();
    EXPECT_FALSE(lib.FindSprite("NoSuchAtlas", "white"));
    EXPECT_FALSE(lib.FindSprite("NoSuchAtlas", "white"));
    // Two lookups must leave one line, so a second search, starting one character past the first
    // hit, has to find nothing.
    size_t first = log.Text().find("no sprite atlas NoSuchAtlas");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.Text().find("no sprite atlas NoSuchAtlas", first + 1), std::string::npos);

    // A picture without a map becomes one sprite covering all of it, hence the size of 16 x 8.
    lib.Add(SpriteAtlas::FromPicture("Textures/bg", "bg", Picture(16, 8)));
    ASSERT_TRUE(lib.FindSprite("Textures/bg", "bg"));
    EXPECT_EQ(lib.FindSprite("Textures/bg", "bg")->size(), Vec2(16, 8));
    lib.Clear();
}

// Pictures come in the decoders' layouts (bytes in order with alpha, or three bytes) and
// keep their colours in the one layout every texture and pixel read expects.
TEST(AtlasTest, PicturesOfEveryLayoutKeepTheirColours) {
    const SDL_PixelFormatEnum formats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24,
                                           SDL_PIXELFORMAT_ARGB8888};
    // The transparent colours catch a conversion that blends or multiplies by alpha: 0, 200, 255
    // with alpha 0 would come back black.
    const SDL_Color colours[] = {{250, 10, 20, 255}, {1, 2, 3, 128}, {0, 200, 255, 0}};
    for (SDL_PixelFormatEnum format : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 0, format);
        ASSERT_TRUE(picture);
        // Fills the 3 x 2 picture texel by texel: i = 4 is column 1, row 1. The second row repeats
        // the colours, so a wrong row stride shows.
        for (int i = 0; i < 6; ++i) {
            const SDL_Color& c = colours[i % 3];
            SDL_Rect texel{i % 3, i / 3, 1, 1};
            SDL_FillRect(picture, &texel, SDL_MapRGBA(picture->format, c.r, c.g, c.b, c.a));
        }
        // Read before the picture is handed over, as the test does not touch it afterwards. RGB24
        // has no alpha mask, so its texels must come back with 255 whatever alpha was asked for.
        const bool alpha = picture->format->Amask != 0;
        auto atlas = SpriteAtlas::FromPicture("P", "p", picture);
        ASSERT_TRUE(atlas);
        SDL_Surface* kept = atlas->surface();
        ASSERT_EQ(kept->format->format, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < 6; ++i) {
            const SDL_Color& c = colours[i % 3];
            // The pitch counts bytes and the pixels are 4-byte values, hence the division: with a
            // pitch of 12, i = 4 reads element 12 / 4 + 1 = 4.
            Uint32 v = static_cast<const Uint32*>(kept->pixels)[(i / 3) * kept->pitch / 4 + i % 3];
            SDL_Color got;
            SDL_GetRGBA(v, kept->format, &got.r, &got.g, &got.b, &got.a);
            EXPECT_EQ(got.r, c.r);
            EXPECT_EQ(got.g, c.g);
            EXPECT_EQ(got.b, c.b);
            EXPECT_EQ(got.a, alpha ? c.a : 255);
        }
    }
}

// A headless program reads the game's atlases from their frame maps and the pictures'
// headers alone; it must see every sprite where the drawing program, which decodes the
// pictures, sees it.
TEST(AtlasTest, HeadlessAtlasesHoldTheDecodedOnesSprites) {
    const auto roots = Paths::AssetRoots();
    Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS});
    AtlasLibrary& lib = AtlasLibrary::Get();
    for (const char* name :
         {"Vorbel/UI", "Vorbel/BalloonUI", "Vorbel/SkinsUI", "Vorbel/SquareUI", "Vorbel/Textures/bg"}) {
        SCOPED_TRACE(name);
        lib.SetPictureReader(nullptr);
        lib.Clear();
        const SpriteAtlas* headless = lib.Load(name);
        ASSERT_TRUE(headless);
        EXPECT_FALSE(headless->surface());
        const auto sizeOf = [](const SpriteAtlas* a) { return std::pair(a->width(), a->height()); };
        const auto headlessSize = sizeOf(headless);
        // Sizes and frames are copied out because the second Load may replace the atlas that
        // headless points to; the pointer is not used after it.
        std::map<std::string, std::array<float, 8>> frames;
        for (const auto& [key, s] : headless->sprites())
            frames[key] = {float(s.x),    float(s.y),      float(s.w),     float(s.h),
                           s.border.left, s.border.bottom, s.border.right, s.border.top};

        // The library is not cleared here: once it has a reader, loading the same name must give
        // an atlas with pixels, even though it was just loaded without them.
        lib.SetPictureReader(&DecodeAtlasPicture);
        const SpriteAtlas* decoded = lib.Load(name);
        ASSERT_TRUE(decoded);
        ASSERT_TRUE(decoded->surface());
        EXPECT_EQ(headlessSize, sizeOf(decoded));
        EXPECT_EQ(decoded->width(), decoded->surface()->w);
        // Two empty atlases would agree with each other, so at least one sprite is required.
        EXPECT_GT(decoded->spriteCount(), 0u);
        ASSERT_EQ(frames.size(), decoded->spriteCount());
        for (const auto& [key, s] : decoded->sprites()) {
            SCOPED_TRACE(key);
            const std::array<float, 8> want{float(s.x),    float(s.y),      float(s.w),     float(s.h),
                                            s.border.left, s.border.bottom, s.border.right, s.border.top};
            // A name the headless atlas lacked reads as eight zeros, which cannot match a sprite
            // that has a width. With the equal counts above, this proves both hold the same names.
            EXPECT_EQ(frames[key], want);
        }
    }
    lib.SetPictureReader(nullptr);
    Paths::SetAssetRoots(roots);
}
