/*
 * Builds paths as two parallel lists, verbs and points, and turns them into polylines for
 * measuring and hit testing. A move or line owns one point, a quadratic two and a close none, and
 * flatten relies on those counts to walk both lists in step. Rectangles and ellipses are composed
 * from the same few building calls, with arcs approximated by quadratics. Bounds and containment
 * both work on the flattened result, so they share its small curve error.
 */
#include "runtime/render/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {
// Sixteen curves per full ellipse keep the radial error near 2e-4 of the radius.
constexpr int kQuadsPerQuarter = 4;
}  // namespace

Path& Path::moveTo(float x, float y) {
    verbs_.push_back(Verb::Move);
    points_.push_back({x, y});
    start_ = {x, y};
    open_ = true;
    return *this;
}

// After a close the next segment opens a new subpath at the old one's start, and on a fresh path
// at (0, 0). This guarantees a Move ahead of every Line and Quad, without which flatten would have
// no polyline to append to.
void Path::ensureStarted() {
    if (!open_) moveTo(start_.x, start_.y);
}

Path& Path::lineTo(float x, float y) {
    ensureStarted();
    verbs_.push_back(Verb::Line);
    points_.push_back({x, y});
    return *this;
}

Path& Path::quadTo(float cx, float cy, float x, float y) {
    ensureStarted();
    verbs_.push_back(Verb::Quad);
    points_.push_back({cx, cy});
    points_.push_back({x, y});
    return *this;
}

// Closing twice, or before anything was begun, adds nothing. start_ is kept for ensureStarted.
Path& Path::close() {
    if (open_) {
        verbs_.push_back(Verb::Close);
        open_ = false;
    }
    return *this;
}

void Path::clear() {
    verbs_.clear();
    points_.clear();
    start_ = {};
    open_ = false;
}

Path& Path::rect(float x, float y, float w, float h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    return close();
}

// Emits a quarter turn from angle a0 and expects the pen to be at that angle already. Each control
// point lies where the tangents at both ends of its piece meet, 1/cos(step/2) times the radius
// out: for 22.5 degree steps about 1.0196.
void Path::ellipseArc(float cx, float cy, float rx, float ry, float a0) {
    const float step = float(std::numbers::pi / 2) / kQuadsPerQuarter;
    const float k = 1.0f / std::cos(step / 2);
    for (int i = 0; i < kQuadsPerQuarter; ++i) {
        float am = a0 + step * (float(i) + 0.5f);
        float a1 = a0 + step * float(i + 1);
        quadTo(cx + rx * k * std::cos(am), cy + ry * k * std::sin(am), cx + rx * std::cos(a1),
               cy + ry * std::sin(a1));
    }
}

Path& Path::roundRect(float x, float y, float w, float h, float rx, float ry) {
    // Negative sizes are flipped to the same area first, because std::clamp below needs an upper
    // bound that is not under 0.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // Radii stop at half the side, so a width of 100 with rx 80 uses 50 and the straight edges
    // shrink to nothing.
    rx = std::clamp(rx, 0.0f, w / 2);
    ry = std::clamp(ry, 0.0f, h / 2);
    if (rx <= 0 || ry <= 0) return rect(x, y, w, h);
    const float pi = float(std::numbers::pi);
    moveTo(x + rx, y);
    lineTo(x + w - rx, y);
    ellipseArc(x + w - rx, y + ry, rx, ry, -pi / 2);
    lineTo(x + w, y + h - ry);
    ellipseArc(x + w - rx, y + h - ry, rx, ry, 0);
    lineTo(x + rx, y + h);
    ellipseArc(x + rx, y + h - ry, rx, ry, pi / 2);
    lineTo(x, y + ry);
    ellipseArc(x + rx, y + ry, rx, ry, pi);
    return close();
}

Path& Path::ellipse(float cx, float cy, float rx, float ry) {
    const float pi = float(std::numbers::pi);
    moveTo(cx + rx, cy);
    for (int q = 0; q < 4; ++q) ellipseArc(cx, cy, rx, ry, pi / 2 * float(q));
    return close();
}

// The box encloses the mapped points, without any stroke width. A path without points gives a
// default RectF, and the any flag keeps that default from being merged into a real box.
RectF pathBounds(const Path& path, const Affine& m) {
    RectF r;
    bool any = false;
    for (const Polyline& l : flatten(path, m, 0.02f)) {
        for (Vec2 p : l.points) {
            if (!any) {
                r = {p.x, p.y, p.x, p.y};
                any = true;
            }
            r.x0 = std::min(r.x0, p.x);
            r.y0 = std::min(r.y0, p.y);
            r.x1 = std::max(r.x1, p.x);
            r.y1 = std::max(r.y1, p.y);
        }
    }
    return r;
}

bool pathContains(const Path& path, Vec2 pt, FillRule rule) {
    int winding = 0;
    for (const Polyline& l : flatten(path, Affine{}, 0.02f)) {
        const auto& p = l.points;
        // The index wraps, so an open subpath is tested as if closed. Each edge includes its lower
        // y and excludes its upper one, so a vertex shared by two edges counts once. For the
        // square (0,0) to (10,10) and the point (5,5), only the right edge counts and winding
        // becomes 1.
        for (std::size_t i = 0, n = p.size(); i < n && n > 1; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % n];
            // Upward and downward crossings of the ray to the right of the point.
            if (a.y <= pt.y) {
                if (b.y > pt.y && cross(b - a, pt - a) > 0) ++winding;
            } else if (b.y <= pt.y && cross(b - a, pt - a) < 0) {
                --winding;
            }
        }
    }
    // Two overlapping contours in the same direction give 2: inside for NonZero, outside for
    // EvenOdd.
    return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
}

// Points are mapped before curves are split, so the tolerance applies in the target space and an
// enlarged curve gets more pieces.
std::vector<Polyline> flatten(const Path& path, const Affine& m, float tolerance) {
    std::vector<Polyline> out;
    const auto& pts = path.points();
    std::size_t pi = 0;
    // Drops a point equal to the one before it, so no zero-length segments arise.
    auto push = [&](Vec2 p) {
        auto& line = out.back().points;
        if (line.empty() || line.back().x != p.x || line.back().y != p.y) line.push_back(p);
    };
    Vec2 last{};
    float tol = std::max(tolerance, 1e-3f);
    for (Path::Verb v : path.verbs()) {
        switch (v) {
        case Path::Verb::Move:
            out.emplace_back();
            last = m.apply(pts[pi++]);
            out.back().points.push_back(last);
            break;
        case Path::Verb::Line:
            last = m.apply(pts[pi++]);
            push(last);
            break;
        case Path::Verb::Quad: {
            Vec2 c = m.apply(pts[pi++]);
            Vec2 e = m.apply(pts[pi++]);
            Vec2 dd = last - c * 2 + e;
            float dev = length(dd);
            // Uniform steps: the chord error of n pieces is |p0 - 2c + p1| / (4 n^2).
            int n = std::isfinite(dev) ? int(std::ceil(std::sqrt(dev / (4 * tol)))) : 1;
            // At least one piece, so a straight curve still emits its end point; at most 256,
            // which bounds the work for huge curves.
            n = std::clamp(n, 1, 256);
            for (int i = 1; i <= n; ++i) {
                float t = float(i) / float(n), u = 1 - t;
                push({u * u * last.x + 2 * u * t * c.x + t * t * e.x,
                      u * u * last.y + 2 * u * t * c.y + t * t * e.y});
            }
            last = e;
            break;
        }
        case Path::Verb::Close:
            if (!out.empty()) {
                out.back().closed = true;
                auto& line = out.back().points;
                // The closed flag already implies the edge back to the start, so a repeated start
                // point is removed.
                if (line.size() > 1 && line.front().x == line.back().x && line.front().y == line.back().y)
                    line.pop_back();
                last = line.front();
            }
            break;
        }
    }
    return out;
}

}  // namespace rt
