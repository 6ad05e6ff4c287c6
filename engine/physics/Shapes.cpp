// The three collider shapes, built in the body's frame from the node's units.
#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/physics/ConvexPieces.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The piece must have passed IsUsablePiece.
b2PolygonShape ToShape(const ConvexPiece& piece) {
    b2Vec2 corners[b2_maxPolygonVertices];
    for (size_t i = 0; i < piece.size(); ++i) corners[i] = b2Vec2(piece[i].x, piece[i].y);
    b2PolygonShape shape;
    shape.Set(corners, static_cast<int32>(piece.size()));
    return shape;
}

}  // namespace

// With autoSize on, a resized node needs new fixtures; with it off, the node's size has no part in
// the box and is not compared.
bool BoxCollider2D::ShapeChanged() const {
    return Collider2D::ShapeChanged() || (autoSize && !(node()->Size() == builtSize_));
}

void BoxCollider2D::CreateFixtures(b2Body* body, const Affine& toBody) {
    Vec2 s = size;
    Vec2 centre = offset;
    if (autoSize) {
        s = node()->Size();
        centre += node()->rect().center();
    }
    // Stored ahead of the checks, so a size that is refused below does not count as changed again
    // until the node is resized.
    builtSize_ = node()->Size();
    if (!IsFinite(s) || !IsFinite(centre) || s.x <= 0 || s.y <= 0) {
        ReportShapeError("BoxCollider2D", "size must be positive");
        return;
    }
    Vec2 h = s * 0.5f;
    // Corners start at the lower left and run counter-clockwise. For centre 0, h = (1, 0.5) and no
    // transform, the cross product tested below is 2 * 1 - 0 * 2 = 2; mirrored in x it is -2, and
    // swapping corners 1 and 3 restores the order.
    ConvexPiece box{toBody.Apply(centre + Vec2{-h.x, -h.y}), toBody.Apply(centre + Vec2{h.x, -h.y}),
                    toBody.Apply(centre + Vec2{h.x, h.y}), toBody.Apply(centre + Vec2{-h.x, h.y})};
    // A mirrored node turns the corners clockwise.
    if ((box[1].x - box[0].x) * (box[2].y - box[0].y) - (box[1].y - box[0].y) * (box[2].x - box[0].x) < 0)
        std::swap(box[1], box[3]);
    if (!IsUsablePiece(box)) {
        ReportShapeError("BoxCollider2D", "box is too small or too far away");
        return;
    }
    AddFixture(body, ToShape(box));
}

void CircleCollider2D::CreateFixtures(b2Body* body, const Affine& toBody) {
    Vec2 scale = toBody.Scale();
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under a scale of (2,
    // 3) becomes 1.5.
    float r = radius * std::max(scale.x, scale.y);
    Vec2 centre = toBody.Apply(offset);
    if (!std::isfinite(r) || r <= 0 || !IsFinite(centre) || std::fabs(centre.x) > kMaxCoordinate ||
        std::fabs(centre.y) > kMaxCoordinate) {
        ReportShapeError("CircleCollider2D", "radius must be positive");
        return;
    }
    b2CircleShape shape;
    shape.m_radius = r;
    shape.m_p = b2Vec2(centre.x, centre.y);
    AddFixture(body, shape);
}

void PolygonCollider2D::CreateFixtures(b2Body* body, const Affine& toBody) {
    if (points.size() > kMaxPoints) {
        ReportShapeError("PolygonCollider2D", "more than " + std::to_string(kMaxPoints) + " points");
        return;
    }
    std::vector<Vec2> outline;
    outline.reserve(points.size());
    // The offset is added in node units, so it is scaled and turned along with the points.
    for (Vec2 p : points) outline.push_back(toBody.Apply(p + offset));
    std::vector<ConvexPiece> pieces;
    std::string error;
    // A failed split is reported without returning; the loop below then adds whatever pieces it
    // left, if any.
    if (!SplitIntoConvexPieces(std::move(outline), pieces, error))
        ReportShapeError("PolygonCollider2D", error);
    for (const ConvexPiece& piece : pieces) AddFixture(body, ToShape(piece));
}

}  // namespace engine
