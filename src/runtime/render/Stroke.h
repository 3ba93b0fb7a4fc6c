#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/Geometry.h"
#include "runtime/render/Path.h"

namespace rt {

enum class LineCap : std::uint8_t { None, Round, Square };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

struct StrokeStyle {
    float width = 1;  // in local units; 0 or less draws a one-pixel hairline
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    // Miters longer than miterLimit x half the width are cut off square at that length.
    float miterLimit = 3;
};

// Closed polygons, all wound the same way, whose union is the stroke of some polylines.
struct PolygonSet {
    std::vector<Vec2> points;
    std::vector<std::uint32_t> ends;  // one past each polygon's last point

    void clear() {
        points.clear();
        ends.clear();
    }
};

// Outlines the stroke of `lines` (local space); `tolerance` bounds the error of round parts.
void strokePolylines(const std::vector<Polyline>& lines, const StrokeStyle& style, float tolerance,
                     PolygonSet& out);

}  // namespace rt
