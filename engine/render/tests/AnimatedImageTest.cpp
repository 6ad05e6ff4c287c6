/*
 * Feeds small GIFs built in memory to an AnimatedImage and checks decoding, frame timing, drawing
 * and the refusal of damaged data. ThreeFrames builds the GIF once, Banner loads it into a new 200
 * x 100 box under root_, and Advance steps its clock by hand. Colours are read either from the
 * decoded frames with PixelOf or, after a Render, from the screen with At.
 */
#include "engine/render/AnimatedImage.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/tests/GifBytes.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;
using render_test::AnimatedGifBytes;
using render_test::Near;
using render_test::RenderTest;

namespace {

const Color kRed = Color::Bytes(255, 0, 0);
const Color kBlue = Color::Bytes(0, 0, 255);
const Color kGreen = Color::Bytes(0, 255, 0);

// Red for 50 ms, blue for 70 ms, green with no delay of its own.
const std::string& ThreeFrames() {
    // Each pair is a colour index and a delay in hundredths of a second, so {1, 7} is blue for 70
    // ms.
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
        // The step goes in through the engine's unscaled time while Update gets 0, so the picture
        // moves on only if it reads the unscaled clock.
        Engine::Get().time().unscaledDeltaTime = static_cast<float>(ms / 1000.0);
        anim->Update(0);
    }
};

TEST_F(AnimatedImageTest, DecodesEveryFrameWithItsColours) {
    AnimatedImage* anim = Banner();
    ASSERT_EQ(anim->frameCount(), 3);
    EXPECT_EQ(anim->frameWidth(), 4);
    EXPECT_EQ(anim->frameHeight(), 2);
    EXPECT_TRUE(Near(anim->PixelOf(0, 3, 1), kRed));
    EXPECT_TRUE(Near(anim->PixelOf(1, 0, 0), kBlue));
    EXPECT_TRUE(Near(anim->PixelOf(2, 2, 1), kGreen));
}

TEST_F(AnimatedImageTest, EachFrameShowsForItsDelayAndTheLoopStartsAgain) {
    AnimatedImage* anim = Banner();
    // The steps add up: 45 is red, 55 and 115 blue, 125 and 215 green. Green's zero delay counts
    // as 100 ms, so a loop lasts 220 ms and 225 is red again, 5 ms in. The 230 ms step goes once
    // round to 15 ms, and 45 more gives 60, blue.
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
    // Exactly red's delay: the next frame shows as soon as the delay is used up.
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
                 {"only the trailer missing", good.substr(0, good.size() - 1)}};
    for (const auto& c : cases) {
        // A good picture is loaded first, so that the failed Load has something to clear.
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

}  // namespace
