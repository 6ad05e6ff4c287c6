/*
 * Checks how queued pointer events turn into touches frame by frame, and how the camera maps
 * pixels to world units. Events are queued on an Input, and BeginFrame then publishes the touches
 * that the tests read.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

// A frame without touches adds nothing, so the result can be shorter than the number of frames.
static std::vector<TouchPhase> Phases(Input& in, int frames) {
    std::vector<TouchPhase> out;
    for (int i = 0; i < frames; ++i) {
        in.BeginFrame();
        for (auto& t : in.touches()) out.push_back(t.phase);
    }
    return out;
}

TEST(InputTest, QueuedEventsBecomeOnePhasePerFrame) {
    Input in;
    in.Press(0, {10, 10});
    in.Move(0, {20, 10});
    in.Move(0, {30, 10});  // folds into the previous move
    in.Release(0, {30, 10});
    // Four events give three phases because the two moves merge; the last two of the five frames
    // are empty.
    EXPECT_EQ(Phases(in, 5),
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST(InputTest, HeldFingerIsStationaryAndFingersAreOrdered) {
    Input in;
    in.Press(1, {5, 5});
    in.BeginFrame();
    in.Press(0, {1, 1});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // Finger 1 was pressed first, yet finger 0 comes first in the list.
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Stationary);
    in.Move(1, {8, 9});
    in.BeginFrame();
    // From (5, 5) to (8, 9) is (3, 4).
    EXPECT_EQ(in.GetTouch(1).deltaPosition, Vec2(3, 4));
    in.Cancel(0);
    in.Release(1, {8, 9});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
    // An ended or canceled touch is visible for one frame and gone in the next.
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(CameraTest, ScreenAndWorldRoundTrip) {
    Camera cam;  // 720x1280 pixels over 7.2 x 12.8 world units
    EXPECT_EQ(cam.ScreenToWorld({360, 640}), Vec2(0, 0));
    Vec2 w = cam.ScreenToWorld({0, 0});
    EXPECT_NEAR(w.x, -3.6f, 1e-5f);
    EXPECT_NEAR(w.y, 6.4f, 1e-5f);
    // At 100 pixels per unit with screen y pointing down, (1, -1) lands at 360 + 100 and 640 +
    // 100.
    Vec2 s = cam.WorldToScreen({1, -1});
    EXPECT_NEAR(s.x, 460, 1e-3f);
    EXPECT_NEAR(s.y, 740, 1e-3f);
}
