#pragma once
// A ribbon behind a moving node (the ball's trace): points dropped as the node moves,
// each living `time` seconds, the ribbon narrowing and shading from the head's colour
// to the tail's. Points are kept in world space; widths are in the node's layout units.
#include <string>
#include <vector>

#include "engine/render/Graphic.h"

namespace engine {

struct Sprite;

class Trail : public Graphic {
public:
    Trail() : Graphic(GraphicKind::Trail) { raycastTarget = false; }

    float time = 0.35f;
    float startWidth = 24, endWidth = 0;
    Color startColor = {1, 1, 1, 0.8f};
    Color endColor = {1, 1, 1, 0};
    // The ribbon starts in this colour and fades out to transparent.
    void SetColor(Color c) {
        startColor = c;
        endColor = {c.r, c.g, c.b, 0};
    }
    float minVertexDistance = 6;
    bool emitting = true;

    // Forgets every point (after a teleport, so no ribbon spans the jump).
    void Clear() { points_.clear(); }
    int pointCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override { Clear(); }
    void LateUpdate(float dt) override;
    // Drawing, in the SDL back end.
    void Draw(RenderContext& ctx);

private:
    struct Point {
        Vec2 position;  // world
        float age;
        float scale;  // world units per layout unit
    };
    std::vector<Point> points_;
    std::vector<Point> drawn_;  // reused each frame: the points plus the live head
};

}  // namespace engine
