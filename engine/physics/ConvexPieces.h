#pragma once
// Splits a simple polygon outline into convex pieces that Box2D accepts: at most
// b2_maxPolygonVertices corners, no corners closer than Box2D's weld distance, and a
// clear area. Outlines that cannot be split (self-crossing, degenerate) give no pieces.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using ConvexPiece = std::vector<Vec2>;  // counter-clockwise

// Returns false with a reason when the outline (either winding) is unusable; pieces that
// were found before the failure are kept in out.
bool SplitIntoConvexPieces(std::vector<Vec2> outline, std::vector<ConvexPiece>& out, std::string& error);

// Whether a counter-clockwise convex piece is safe to hand to b2PolygonShape::Set.
bool IsUsablePiece(const ConvexPiece& piece);

}  // namespace engine
