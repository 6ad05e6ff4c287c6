#pragma once
// Touch input with phases. Raw presses, moves and releases (from the window or
// injected by a test) are queued; each frame turns them into at most one phase change
// per finger, so a press and a release in the same frame still show as two frames.
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin top-left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    void Press(int finger, Vec2 screen);
    void Move(int finger, Vec2 screen);
    void Release(int finger, Vec2 screen);
    void Cancel(int finger);

    // Builds this frame's touches from the queue.
    void BeginFrame();
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool IsFingerDown(int finger) const;

    // Whether a screen point is over an interactive control; the UI module installs it.
    std::function<bool(Vec2 screen)> overControlTest;
    bool IsPointerOverControl(Vec2 screen) const { return overControlTest && overControlTest(screen); }

    void Clear();

private:
    enum class Raw { Press, Move, Release, Cancel };
    struct Event {
        Raw kind;
        int finger;
        Vec2 pos;
    };
    struct Finger {
        int id;
        Vec2 pos;
        bool down;
    };
    Finger* FindFinger(int id);

    std::vector<Event> queue_;
    std::vector<Finger> fingers_;
    std::vector<int> changed_;  // fingers that took a phase change this frame (kept to avoid allocating)
    std::vector<Touch> touches_;
};

// Orthographic camera: world units (y up) to screen pixels (y down).
struct Camera {
    Vec2 center{0, 0};
    float halfHeight = 6.4f;  // world units from the centre to the top edge
    int screenWidth = 720;
    int screenHeight = 1280;

    float PixelsPerUnit() const { return screenHeight / (2.0f * halfHeight); }
    Vec2 ScreenToWorld(Vec2 s) const {
        float ppu = PixelsPerUnit();
        return {center.x + (s.x - screenWidth * 0.5f) / ppu, center.y - (s.y - screenHeight * 0.5f) / ppu};
    }
    Vec2 WorldToScreen(Vec2 w) const {
        float ppu = PixelsPerUnit();
        return {(w.x - center.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (w.y - center.y) * ppu};
    }
};

}  // namespace engine
