#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/WindowHost.h"
#include "engine/core/Engine.h"

using namespace engine;
using vorbel::app::WindowHost;

namespace {

// A window wider than portrait on SDL's dummy video driver: the 720 x 1280 layout is
// letterboxed into 900 x 800 at scale 0.625, with 225-pixel bars left and right.
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().scenes().Register("Empty", [](Scene&) {});
        Engine::Get().scenes().LoadSceneNow("Empty");
        ASSERT_TRUE(host.Open(900, 800));
        host.pace = false;
    }
    void TearDown() override { Engine::Get().Reset(); }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    const Touch* FingerTouch(int id) {
        for (const Touch& t : Engine::Get().input().touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    WindowHost host;
};

}  // namespace

TEST_F(WindowHostTest, MouseIsFingerZeroInLayoutPixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 450, 400);
    host.Run(1);
    const Touch* t = FingerTouch(0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    EXPECT_NEAR(t->position.x, 360, 0.01f);
    EXPECT_NEAR(t->position.y, 640, 0.01f);

    Mouse(SDL_MOUSEMOTION, 500, 400);
    host.Run(1);
    ASSERT_TRUE(FingerTouch(0));
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Moved);
    EXPECT_NEAR(FingerTouch(0)->position.x, 360 + 50 / 0.625f, 0.01f);
    host.Run(1);
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Stationary);
    Mouse(SDL_MOUSEBUTTONUP, 500, 400);
    host.Run(1);
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Ended);
    Mouse(SDL_MOUSEMOTION, 600, 400);  // hovering with no button is no touch
    host.Run(1);
    EXPECT_EQ(Engine::Get().input().touchCount(), 0);
}

TEST_F(WindowHostTest, TouchScreenFingersGetTheirOwnNumbers) {
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f);  // 225 px: the letterbox's left edge
    host.Run(1);
    ASSERT_TRUE(FingerTouch(1) && FingerTouch(2));
    EXPECT_NEAR(FingerTouch(1)->position.x, 360, 0.01f);
    EXPECT_NEAR(FingerTouch(2)->position.x, 0, 0.01f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    host.Run(1);
    EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);  // takes the free number again
    host.Run(1);
    ASSERT_TRUE(FingerTouch(1));
    EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(FingerTouch(2)->phase, TouchPhase::Stationary);
}

TEST_F(WindowHostTest, InABrowserTheFirstFingerIsFingerZero) {
    host.firstTouchFinger = 0;
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f);
    host.Run(1);
    ASSERT_TRUE(FingerTouch(0) && FingerTouch(1));
    EXPECT_NEAR(FingerTouch(0)->position.x, 360, 0.01f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 78, 0.25f, 0.5f);
    host.Run(1);
    Mouse(SDL_MOUSEBUTTONDOWN, 450, 400);  // a pressed mouse keeps 0: the next finger is 1
    Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);
    host.Run(1);
    ASSERT_TRUE(FingerTouch(1));
    EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Began);
}

namespace {

// Records the application's lifecycle as components see it.
class LifecycleRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    std::vector<bool> pauses, focus;
};

void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(WindowHostTest, MinimisingOrHidingPausesTheGameAndRestoringResumesIt) {
    host.Run(1);  // the window's own first events
    auto* recorder = Engine::Get()
                         .scenes()
                         .active()
                         ->AddRoot(std::make_unique<Node>("Recorder"))
                         ->AddComponent<LifecycleRecorder>();
    const struct {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}};
    for (const auto& c : cases) {
        recorder->pauses.clear();
        Window(c.away);
        Window(c.away);  // told twice, paused once
        Window(c.back);
        host.Run(1);
        EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false})) << int(c.away) << "/" << int(c.back);
    }
    recorder->pauses.clear();
    recorder->focus.clear();
    Window(SDL_WINDOWEVENT_SHOWN);  // shown while not away: nothing to resume
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    host.Run(1);
    EXPECT_TRUE(recorder->pauses.empty());
    EXPECT_EQ(recorder->focus, (std::vector<bool>{false, true}));
}
