#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/Geometry.h"

namespace rt {

// A vector outline in local coordinates: sub-paths of lines and quadratic curves. Fills close
// every sub-path; strokes leave open ones open.
class Path {
public:
    enum class Verb : std::uint8_t { Move, Line, Quad, Close };

    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& quadTo(float cx, float cy, float x, float y);
    Path& close();
    void clear();

    // Closed shapes, each its own sub-path, clockwise on screen (y down).
    Path& rect(float x, float y, float w, float h);
    // rx, ry: corner radii (half the corner ellipse's width and height), clamped to half the sides.
    Path& roundRect(float x, float y, float w, float h, float rx, float ry);
    Path& ellipse(float cx, float cy, float rx, float ry);
    Path& circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }

    bool empty() const { return verbs_.empty(); }
    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<Vec2>& points() const { return points_; }

private:
    void ensureStarted();
    // Quarter of an ellipse from angle a0 to a0 + pi/2 as quadratic curves (after a lineTo/moveTo).
    void ellipseArc(float cx, float cy, float rx, float ry, float a0);

    std::vector<Verb> verbs_;
    std::vector<Vec2> points_;
    Vec2 start_{};
    bool open_ = false;
};

// A polyline: the flattened form of one sub-path.
struct Polyline {
    std::vector<Vec2> points;
    bool closed = false;
};

enum class FillRule : std::uint8_t { NonZero, EvenOdd };

// A float rectangle; empty when x1 < x0.
struct RectF {
    float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    float width() const { return empty() ? 0 : x1 - x0; }
    float height() const { return empty() ? 0 : y1 - y0; }
};

// Tight bounds of the outline mapped through m (curves included, strokes not).
RectF pathBounds(const Path& path, const Affine& m = {});
// Whether a point (in the path's coordinates) lies inside the filled path.
bool pathContains(const Path& path, Vec2 point, FillRule rule = FillRule::NonZero);

// Replaces curves by line pieces no further than `tolerance` from the curve, after mapping the
// points through `m`. Consecutive duplicate points are dropped.
std::vector<Polyline> flatten(const Path& path, const Affine& m, float tolerance);

}  // namespace rt
