/*
 * Turns raw finger events into the touches of one frame. Press, Move, Release and Cancel only
 * append to the queue; BeginFrame consumes it, updates the known fingers and rebuilds the touch
 * list, which then stays as it is until the next BeginFrame or Clear.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::Press(int finger, Vec2 screen) {
    queue_.push_back({Raw::Press, finger, screen});
}
void Input::Move(int finger, Vec2 screen) {
    queue_.push_back({Raw::Move, finger, screen});
}
void Input::Release(int finger, Vec2 screen) {
    queue_.push_back({Raw::Release, finger, screen});
}
void Input::Cancel(int finger) {
    queue_.push_back({Raw::Cancel, finger, {}});
}

Input::Finger* Input::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool Input::IsFingerDown(int finger) const {
    for (auto& f : fingers_)
        if (f.id == finger && f.down) return true;
    return false;
}

void Input::BeginFrame() {
    // Fingers that ended last frame are gone now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; }),
                   fingers_.end());
    touches_.clear();

    std::vector<int>& changed = changed_;
    changed.clear();
    // Postponed events are packed at the front of the queue in their old order; keep never passes
    // i, so no unread event is overwritten. A press, move and release queued together come out
    // over three frames as Began, Moved and Ended.
    size_t keep = 0;
    for (size_t i = 0; i < queue_.size(); ++i) {
        Event e = queue_[i];
        bool busy = std::find(changed.begin(), changed.end(), e.finger) != changed.end();
        Finger* f = FindFinger(e.finger);
        if (busy) {
            // One phase change per finger and frame: its later events wait for the next frame.
            queue_[keep++] = e;
            continue;
        }
        switch (e.kind) {
            case Raw::Press:
                // A press for a finger already known reuses its entry, so an id has at most one.
                if (f) {
                    f->pos = e.pos;
                    f->down = true;
                } else {
                    fingers_.push_back({e.finger, e.pos, true});
                }
                touches_.push_back({e.finger, e.pos, {}, TouchPhase::Began});
                changed.push_back(e.finger);
                break;
            case Raw::Move: {
                // Moves without a press, such as those of a hovering pointer, are dropped.
                if (!f || !f->down) break;
                // Later moves of the same finger before any other event fold into this one.
                Vec2 pos = e.pos;
                while (i + 1 < queue_.size() && queue_[i + 1].finger == e.finger &&
                       queue_[i + 1].kind == Raw::Move)
                    pos = queue_[++i].pos;
                // f->pos still holds the last reported position, so folded moves give one delta:
                // from x = 10, moves to 14 and 19 report 19 with a delta of 9.
                touches_.push_back({e.finger, pos, pos - f->pos, TouchPhase::Moved});
                f->pos = pos;
                changed.push_back(e.finger);
                break;
            }
            case Raw::Release:
            case Raw::Cancel:
                if (!f || !f->down) break;
                if (e.kind == Raw::Release) {
                    touches_.push_back({e.finger, e.pos, e.pos - f->pos, TouchPhase::Ended});
                    f->pos = e.pos;
                } else {
                    // A cancel carries no position, so the last known one is reported.
                    touches_.push_back({e.finger, f->pos, {}, TouchPhase::Canceled});
                }
                // The entry stays until the next BeginFrame removes it, but IsFingerDown is false
                // from here on.
                f->down = false;
                changed.push_back(e.finger);
                break;
        }
    }
    queue_.resize(keep);

    // Held fingers without news this frame are stationary.
    for (auto& f : fingers_) {
        if (!f.down) continue;
        if (std::find(changed.begin(), changed.end(), f.id) != changed.end()) continue;
        touches_.push_back({f.id, f.pos, {}, TouchPhase::Stationary});
    }
    // GetTouch indices therefore follow the finger id, not the order of arrival.
    std::stable_sort(touches_.begin(), touches_.end(),
                     [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

// Held fingers vanish without an Ended or Canceled touch.
void Input::Clear() {
    queue_.clear();
    fingers_.clear();
    touches_.clear();
}

}  // namespace engine
