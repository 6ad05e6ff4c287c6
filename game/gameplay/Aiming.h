#pragma once
// The aiming rules shared by the play scene and the try-play component: drag clamp,
// shot velocity, the aim-dot curve, the drag line's pose and the path-recording rule.
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/level/LevelContent.h"

namespace engine {
class Node;
class Rigidbody2D;
class Template;
}  // namespace engine

namespace vorbel {
class StartBall;
class VorbelLevelComponent;
}  // namespace vorbel

namespace vorbel::aiming {

inline constexpr int kAimDotCount = 9;
inline constexpr float kAimDotScale = 0.6f;
inline constexpr float kPathMinDistance = 12;     // play-area units between path dots
inline constexpr float kPathMinInterval = 0.03f;  // physics seconds between path dots
inline constexpr float kBoundsMargin = 25;        // play bounds beyond the play area
inline constexpr float kLineWidth = 2;

// This frame's touches, in index order, by phase: a began touch decides whether it is
// followed; moves and the end of followed touches go on. All fingers share one flag.
template <class Began, class Moved, class Ended>
void DispatchTouches(bool& hasTouch, Began began, Moved moved, Ended ended) {
    const engine::Input& input = engine::Engine::Get().input();
    for (int i = 0; i < input.touchCount(); ++i) {
        const engine::Touch& t = input.GetTouch(i);
        switch (t.phase) {
            case engine::TouchPhase::Began:
                hasTouch = began(t.position);
                break;
            case engine::TouchPhase::Moved:
                if (hasTouch) moved(t.position);
                break;
            case engine::TouchPhase::Stationary:
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (hasTouch) ended();
                hasTouch = false;
                break;
        }
    }
}

// Where the ball goes for a drag of `delta` from the touch's start: at most lineLen
// from the mark, in the drag's direction.
engine::Vec2 DragEnd(engine::Vec2 mark, engine::Vec2 delta, float lineLen);

// Shot velocity: lineMulti x (|d| / lineLen) x unit(d), d = mark - ball.
engine::Vec3 GetVelocity(engine::Vec3 mark, engine::Vec3 ball, float lineLen, float lineMulti);

// Signed angle from (end - start) to straight down, degrees, counter-clockwise positive.
float GetAngle(engine::Vec2 start, engine::Vec2 end);

// World positions of the nine aim dots for shot velocity v, the mark's and the dragged
// ball's world positions and the world's vertical gravity g.
std::array<engine::Vec3, kAimDotCount> AimDotPositions(engine::Vec3 v, engine::Vec3 markWorld,
                                                       engine::Vec3 ballWorld, float g);

// Creates (if `line` is null) or updates the drag line between two points of `parent`'s
// space; returns the line node.
engine::Node* PlaceLine(engine::Node* line, const engine::Template* linePrefab, engine::Node* parent,
                        engine::Vec2 start, engine::Vec2 end);

// Play bounds: the rectangle grown by the margin on every side.
engine::Rect GrowBounds(engine::Rect r);
// The lose condition of both play loops: the ball or any balloon is outside the bounds.
bool LeftPlayBounds(const engine::Rect& bounds, engine::Node* ball, const VorbelLevelComponent* level);
// The ball at the win: its spin stops and it freezes where it popped the last balloon.
void FreezeBall(StartBall* ball, engine::Rigidbody2D* body);

// The path-recording rule: true when `pos` is far enough, in space and time, from the
// last recorded dot.
bool ShouldRecord(engine::Vec3 pos, engine::Vec3 lastPos, float now, float lastTime);
PointConfig Truncate(engine::Vec3 pos);

// Touch position (screen pixels) in a node's local space, through the engine camera.
engine::Vec2 ScreenToLocal(engine::Node* node, engine::Vec2 screen);

}  // namespace vorbel::aiming
