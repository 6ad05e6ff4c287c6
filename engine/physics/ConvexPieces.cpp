/*
 * Reduces an outline to convex pieces in stages: redundant corners go first, then degenerate and
 * self-crossing outlines are refused, and the rest is turned counter-clockwise. A convex outline
 * within the corner limit passes whole; others are cut into triangles by ear clipping and greedily
 * merged. Nearly every test rests on the sign of Cross, so the winding must be settled before
 * convexity or ears are judged.
 */
#include "engine/physics/ConvexPieces.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsMath.h"

namespace engine {

namespace {

// Smallest piece area Box2D handles without tripping its centroid assert, with margin.
constexpr float kMinArea = 1e-6f;
constexpr float kMinEdge = b2_linearSlop;

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// For (0,0), (1,0), (0,1) it gives 1; swapping the last two gives -1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise corners. The unit square from (0,0) sums to 2 and
// returns 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Drops corners that sit on top of their neighbour or on the line through both neighbours.
void RemoveRedundantCorners(std::vector<Vec2>& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        // An erase moves the next corner into slot i, which the loop then steps past; the outer
        // loop's extra pass catches it.
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            const Vec2& prev = p[(i + n - 1) % n];
            const Vec2& cur = p[i];
            const Vec2& next = p[(i + 1) % n];
            float span = Vec2::Distance(prev, next);
            bool duplicate = Vec2::Distance(prev, cur) < kMinEdge;
            // Cross grows with the square of length, so the tolerance does too: a span of 10
            // allows 1e-5, while spans below 1 keep 1e-7.
            bool collinear = std::fabs(Cross(prev, cur, next)) <= 1e-7f * std::max(1.0f, span * span);
            if (duplicate || collinear) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
}

// Holds for counter-clockwise corners only; straight corners pass. A star that turns left at every
// corner would pass too, so SplitIntoConvexPieces rules out crossings first.
bool IsConvex(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// Both segments must strictly straddle each other, so merely touching ends or overlapping
// collinear segments do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether two edges that do not share a corner cross.
bool CrossesItself(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Expects a counter-clockwise triangle. Points on its border count as inside, so a corner touching
// a candidate ear blocks it.
bool InsideTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Joins two pieces along a shared edge when the result is still a usable convex piece.
bool TryMerge(const ConvexPiece& x, const ConvexPiece& y, ConvexPiece& merged) {
    for (size_t i = 0; i < x.size(); ++i) {
        Vec2 u = x[i], v = x[(i + 1) % x.size()];
        for (size_t j = 0; j < y.size(); ++j) {
            // Both pieces run counter-clockwise, so a shared edge appears in opposite directions.
            if (!(y[j] == v && y[(j + 1) % y.size()] == u)) continue;
            merged.clear();
            // x from v round to u, then y's corners strictly between u and v.
            for (size_t k = 0; k < x.size(); ++k) merged.push_back(x[(i + 1 + k) % x.size()]);
            // Starts at 2 because y[j] and y[j + 1] are v and u, already added from x. Two
            // triangles thus give 3 + 1 = 4 corners.
            for (size_t k = 2; k < y.size(); ++k) merged.push_back(y[(j + k) % y.size()]);
            RemoveRedundantCorners(merged);
            return merged.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(merged) &&
                   IsUsablePiece(merged);
        }
    }
    return false;
}

void MergePieces(std::vector<ConvexPiece>& pieces) {
    ConvexPiece merged;
    bool changed = true;
    while (changed) {
        changed = false;
        // The scan restarts after each merge, since the grown piece may now fit one it was refused
        // with before. Every merge removes a piece, so this ends.
        for (size_t a = 0; a < pieces.size() && !changed; ++a)
            for (size_t b = a + 1; b < pieces.size() && !changed; ++b)
                if (TryMerge(pieces[a], pieces[b], merged)) {
                    pieces[a] = merged;
                    pieces.erase(pieces.begin() + static_cast<long>(b));
                    changed = true;
                }
    }
}

}  // namespace

// Convexity is left to the caller. Distances are checked between all corners, not just neighbours,
// and a clockwise piece fails through its negative area.
bool IsUsablePiece(const ConvexPiece& piece) {
    if (piece.size() < 3 || piece.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    for (const Vec2& v : piece)
        if (!IsFinite(v) || std::fabs(v.x) > kMaxCoordinate || std::fabs(v.y) > kMaxCoordinate) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        for (size_t j = i + 1; j < piece.size(); ++j)
            if (Vec2::Distance(piece[i], piece[j]) < kMinEdge) return false;
    return SignedArea(piece) >= kMinArea;
}

bool SplitIntoConvexPieces(std::vector<Vec2> outline, std::vector<ConvexPiece>& out, std::string& error) {
    // Must come first: comparisons with NaN are false, so the area check below would let it
    // through.
    for (const Vec2& v : outline)
        if (!IsFinite(v)) {
            error = "outline has a non-finite point";
            return false;
        }
    RemoveRedundantCorners(outline);
    if (outline.size() < 3 || std::fabs(SignedArea(outline)) < kMinArea) {
        error = "outline encloses no area";
        return false;
    }
    if (CrossesItself(outline)) {
        error = "outline crosses itself";
        return false;
    }
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());

    if (outline.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(outline)) {
        if (!IsUsablePiece(outline)) {
            error = "outline is too small";
            return false;
        }
        out.push_back(outline);
        return true;
    }

    // Ear clipping, then merging neighbouring triangles back into larger convex pieces.
    std::vector<ConvexPiece> pieces;
    std::vector<Vec2> rest = outline;
    bool ok = true;
    while (rest.size() > 3) {
        size_t n = rest.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            // An ear is a left turn whose triangle holds no other corner; cutting it off leaves
            // the remaining outline intact.
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (InsideTriangle(rest[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<long>(i));
            clipped = true;
        }
        // A simple polygon always has an ear, so finding none is treated as a crossing that the
        // strict edge test missed.
        if (!clipped) {
            ok = false;
            error = "outline crosses itself";
            break;
        }
        // Cutting an ear can leave a neighbour on a straight line. This may take rest below three
        // corners, hence the size check after the loop.
        RemoveRedundantCorners(rest);
    }
    if (ok && rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 0) pieces.push_back(rest);
    MergePieces(pieces);
    size_t before = out.size();
    for (ConvexPiece& p : pieces)
        if (IsUsablePiece(p)) out.push_back(std::move(p));
    // Compares only what this call added, as out may already hold pieces. One dropped piece makes
    // the result false, yet the usable ones stay in out.
    if (ok && out.size() - before < pieces.size()) {
        ok = false;
        error = "outline has pieces too thin to collide";
    }
    return ok;
}

}  // namespace engine
