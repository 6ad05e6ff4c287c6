#pragma once
// Base of every component the renderer draws. A graphic draws itself in its node's
// space; the renderer supplies the transform to output pixels and the subtree tint.
// Graphics are what a scene holds with or without a screen: their drawing (each kind's
// Draw) belongs to the SDL back end, which picks it by kind, so a headless program links
// no drawing at all.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderContext;

// Every kind of graphic the renderer knows how to draw (DrawGraphic.cpp).
enum class GraphicKind { Image, Text, AnimatedImage, ParticleEffect, Trail };

class Graphic : public Component {
public:
    explicit Graphic(GraphicKind kind) : kind_(kind) {}

    Color color = Color::White();
    // Whether touches stop here (the event system's raycast).
    bool raycastTarget = true;

    GraphicKind kind() const { return kind_; }
    void SetColor(Color c) { color = c; }
    // Point in the node's local space; by default the layout rectangle.
    virtual bool HitTest(Vec2 local) const;

private:
    GraphicKind kind_;
};

// A component that tints everything drawn in its node's subtree (pressed and disabled
// buttons, fading groups).
class SubtreeTint {
public:
    virtual ~SubtreeTint() = default;
    virtual Color SubtreeColor() const = 0;
};

// Multiplies the alpha (and tint) of a whole subtree; optionally lets touches through.
class CanvasGroup : public Component, public SubtreeTint {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    Color SubtreeColor() const override { return {1, 1, 1, Clamp01(alpha)}; }
};

// Clips the drawing (and the touches) of its node's subtree to the node's rectangle,
// as an axis-aligned box on the screen.
class RectMask : public Component {};

// The scale its node comes to rest at while an animation grows or shrinks it (a dialog
// popping in). Meanwhile the graphics under it are drawn from pictures of themselves kept
// at rest, stretched, instead of afresh every frame; at rest they are drawn as usual.
class RestScale : public Component {
public:
    Vec2 scale{1, 1};
};

// A template's note to the layout check that a node's subtree departs from the plain
// rules on purpose: `overlaps` (a badge on a button: its texts and buttons may cover
// others) and `overhangs` (a ribbon over a panel edge: it may reach past its panel).
class LayoutMark : public Component {
public:
    bool overlaps = false;
    bool overhangs = false;
};

}  // namespace engine
