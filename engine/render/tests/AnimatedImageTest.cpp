/*
 * Exercises an animated picture from its bytes to the screen: decoding, frame timing, drawing, and
 * refusal of damaged or oversized input. Most tests start from a three-frame GIF built in memory
 * and loaded into a 200 x 100 box. Time moves only when a test sets the engine's unscaled delta
 * and calls Update itself. Refusals must leave the picture unloaded, and for oversized input SDL's
 * allocator is hooked to show that no large block was requested on the way.
 */
#include "engine/render/AnimatedImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/tests/GifBytes.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;
using render_test::AnimatedGifBytes;
using render_test::GifOfSizes;
using render_test::Near;
using render_test::PngOfSize;
using render_test::RenderTest;

namespace {

const Color kRed = Color::Bytes(255, 0, 0);
const Color kBlue = Color::Bytes(0, 0, 255);
const Color kGreen = Color::Bytes(0, 255, 0);

// Red for 50 ms, blue for 70 ms, green with no delay of its own.
const std::string& ThreeFrames() {
    // Each pair is a colour index and a delay in GIF's hundredths of a second, so {1, 7} is blue
    // for 70 ms.
    static const std::string bytes = AnimatedGifBytes(4, 2, {{0, 5}, {1, 7}, {2, 0}});
    return bytes;
}

class AnimatedImageTest : public RenderTest {
protected:
    AnimatedImage* Banner() {
        AnimatedImage* anim = Box(root_, {0, 0}, {200, 100})->AddComponent<AnimatedImage>();
        std::string why;
        EXPECT_TRUE(anim->Load(ThreeFrames(), why)) << why;
        return anim;
    }
    // One frame of unscaled time, whatever the time scale.
    void Advance(AnimatedImage* anim, double ms) {
        Engine::Get().time().unscaledDeltaTime = static_cast<float>(ms / 1000.0);
        // Update is given 0, so a picture that ran on the scaled delta would stand still and fail
        // the timing test.
        anim->Update(0);
    }
};

TEST_F(AnimatedImageTest, DecodesEveryFrameWithItsColours) {
    AnimatedImage* anim = Banner();
    // Asserted, not just expected, because the lines below read pixels from frames 0 to 2.
    ASSERT_EQ(anim->frameCount(), 3);
    EXPECT_EQ(anim->frameWidth(), 4);
    EXPECT_EQ(anim->frameHeight(), 2);
    EXPECT_TRUE(Near(anim->PixelOf(0, 3, 1), kRed));
    EXPECT_TRUE(Near(anim->PixelOf(1, 0, 0), kBlue));
    EXPECT_TRUE(Near(anim->PixelOf(2, 2, 1), kGreen));
}

TEST_F(AnimatedImageTest, EachFrameShowsForItsDelayAndTheLoopStartsAgain) {
    AnimatedImage* anim = Banner();
    // Green, having no delay, is expected to last 100 ms, which makes a loop of 50 + 70 + 100 =
    // 220 ms. The running totals are 45, 55, 115, 125, 215 and 225 ms; the last is 5 ms into the
    // second loop, so red again. The 230 ms step then passes a whole loop in one update and lands
    // at 15 ms, still red, and 45 more reach 60 ms, blue.
    const struct {
        double stepMs;
        int frame;
    } steps[] = {{45, 0}, {10, 1}, {60, 1}, {10, 2}, {90, 2}, {10, 0}, {50 + 70 + 100 + 10, 0}, {45, 1}};
    for (const auto& s : steps) {
        Advance(anim, s.stepMs);
        EXPECT_EQ(anim->currentFrame(), s.frame) << "after a step of " << s.stepMs << " ms";
    }
}

TEST_F(AnimatedImageTest, DrawsTheCurrentFrameStretchedOverItsRectangle) {
    AnimatedImage* anim = Banner();
    Render();
    EXPECT_TRUE(Near(At({-90, 40}), kRed));
    EXPECT_TRUE(Near(At({90, -40}), kRed));
    EXPECT_TRUE(Near(At({0, 60}), Color::Black()));  // outside the 200 x 100 box
    // Exactly red's delay: the end of a frame's time already belongs to the next frame.
    Advance(anim, 50);
    Render();
    EXPECT_TRUE(Near(At({0, 0}), kBlue));
}

TEST_F(AnimatedImageTest, DamagedPicturesAreRefusedAndClearWhatWasShown) {
    const std::string good = ThreeFrames();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"not a picture", "<html>not found</html>"},
                 {"only the header", good.substr(0, 13)},
                 {"header of another format", "\x89PNG\r\n\x1a\n" + good.substr(8)},
                 {"cut short", good.substr(0, good.size() / 2)},
                 {"cut after the first frame", good.substr(0, good.size() * 2 / 3)},
                 {"only the trailer missing", good.substr(0, good.size() - 1)},
                 {"a frame without pixels", GifOfSizes(8, 8, {{8, 8}, {0, 0}})},
                 {"a frame wider than the screen", GifOfSizes(8, 8, {{520, 8}})},
                 {"a frame code size no encoder writes", [] {
                      std::string bytes = GifOfSizes(8, 8, {{8, 8}});
                      // Writes 130 over the fifth byte from the end, where GIF allows a minimum
                      // code size of 8 at most.
                      bytes[bytes.size() - 5] = '\x82';
                      return bytes;
                  }()}};
    // Each case first loads the good banner, so a refusal also has to drop three frames already
    // held, not merely fail to add new ones.
    for (const auto& c : cases) {
        AnimatedImage* anim = Banner();
        std::string why;
        EXPECT_FALSE(anim->Load(c.bytes, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_FALSE(anim->loaded()) << c.what;
        EXPECT_EQ(anim->frameCount(), 0) << c.what;
        Render();  // draws nothing, and does not crash
        EXPECT_TRUE(Near(At({0, 0}), Color::Black())) << c.what;
        Node::DestroyImmediate(anim->node());
    }
}

// Records the largest single request made through SDL's allocator (which the decoders
// allocate pixels with) while it lives, and refuses any above 256 MiB, so that a bomb that
// got through cannot take the machine's memory.
class AllocationWatch {
public:
    // The originals are saved before the hooks go in, since the hooks forward to them. They sit in
    // static members because SDL's callbacks carry no user data, so only one watch may live at a
    // time: a second would save the hooks as the originals and they would call themselves without
    // end.
    AllocationWatch() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        // The original free stays in place: hooked requests come from the same allocator, so a
        // block may be released during the watch or after it.
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~AllocationWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static size_t largest() { return largest_; }

private:
    static constexpr size_t kRefused = 256u << 20;
    static bool Take(size_t n) {
        // Recorded before the limit is applied, so a refused request still shows up in largest().
        largest_ = std::max(largest_, n);
        return n <= kRefused;
    }
    static void* Malloc(size_t n) { return Take(n) ? malloc_(n) : nullptr; }
    static void* Calloc(size_t count, size_t n) {
        // A product that overflows would wrap to a small number and pass the limit, so it is
        // refused first; testing count beforehand avoids a division by zero.
        return count && n > SIZE_MAX / count ? nullptr : Take(count * n) ? calloc_(count, n) : nullptr;
    }
    static void* Realloc(void* p, size_t n) { return Take(n) ? realloc_(p, n) : nullptr; }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline size_t largest_ = 0;
};

TEST_F(AnimatedImageTest, PicturesTooLargeAreRefusedFromTheirHeadersBeforeAnyPixelIsAllocated) {
    const std::vector<render_test::GifFrameSize> tenHuge(10, {20000, 20000}), tenLarge(10, {2000, 2000}),
        manySmall(300, {8, 8}), fiveTall(5, {8, 2000});
    // The cases break different limits: the screen, a single frame, the number of frames, and the
    // height of all frames together, where five frames of 2000 rows need 10000. The last PNG's
    // width, 0xFFFFFFFF, would turn into -1 in a signed 32-bit integer and slip under a simple
    // upper bound.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"a 60000x60000 screen", GifOfSizes(60000, 60000, {{1, 1}})},
                 {"a 60000x60000 frame on a small screen", GifOfSizes(8, 8, {{60000, 60000}})},
                 {"ten 20000x20000 frames", GifOfSizes(20000, 20000, tenHuge)},
                 {"ten 2000x2000 frames: each fits, together they do not", GifOfSizes(2000, 2000, tenLarge)},
                 {"300 small frames", GifOfSizes(8, 8, manySmall)},
                 {"five frames taller than a strip together", GifOfSizes(8, 2000, fiveTall)},
                 {"a 60000x60000 PNG", PngOfSize(60000, 60000)},
                 {"a PNG as wide as its header can say", PngOfSize(0xFFFFFFFFu, 1)}};
    for (const auto& c : cases) {
        AnimatedImage* anim = Box(root_, {0, 0}, {200, 100})->AddComponent<AnimatedImage>();
        std::string why;
        {
            // The inner scope limits the hooks to Load and restores SDL's allocator before the
            // node is destroyed.
            AllocationWatch watch;
            EXPECT_FALSE(anim->Load(c.bytes, why)) << c.what;
            // At 4 bytes a pixel, 60000 x 60000 would take 14.4 GB; 1 MiB leaves room only for
            // small bookkeeping.
            EXPECT_LT(AllocationWatch::largest(), 1u << 20) << c.what;
        }
        EXPECT_TRUE(why.find("too large") != std::string::npos ||
                    why.find("outside its screen") != std::string::npos)
            << c.what << ": " << why;
        // The check that runs without decoding must reach the same verdict as Load.
        EXPECT_FALSE(AnimatedImage::Check(c.bytes, why)) << c.what;
        EXPECT_FALSE(anim->loaded()) << c.what;
        Node::DestroyImmediate(anim->node());
    }
    EXPECT_LT(GifOfSizes(60000, 60000, {{60000, 60000}}).size(), 100u);  // the bomb is that small
}

TEST_F(AnimatedImageTest, APngIsShownAsOneFrameAndACutOneIsRefused) {
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(red);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    std::string png(4096, '\0');
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The final 0 keeps the stream open after saving, because its position is the only record of
    // how many of the 4096 bytes were written.
    ASSERT_EQ(IMG_SavePNG_RW(red, out, 0), 0);
    png.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(red);

    AnimatedImage* anim = Box(root_, {0, 0}, {200, 100})->AddComponent<AnimatedImage>();
    std::string why;
    ASSERT_TRUE(anim->Load(png, why)) << why;
    EXPECT_EQ(anim->frameCount(), 1);
    EXPECT_EQ(anim->frameWidth(), 4);
    EXPECT_TRUE(Near(anim->PixelOf(0, 3, 1), kRed));
    // A PNG ends with the checksum of its closing chunk, so dropping 4 bytes leaves all the pixel
    // data in place, and the picture must still be refused. It goes into the same component, which
    // has to give up the frame it was showing.
    EXPECT_FALSE(anim->Load(png.substr(0, png.size() - 4), why));
    EXPECT_FALSE(anim->loaded());
}

}  // namespace
