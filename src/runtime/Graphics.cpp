/*
 * Turns drawing calls into a list of flattened items, each a fill with its contours or a stroke
 * with its paths. A pen position and a few flags carry state between calls: the open fill is found
 * by index, since stroke items pile up behind it, while the open stroke is the last item. Segments
 * go through lineTo and whole figures through closedShape, and both feed fill and stroke at once.
 * Changes end in touch(), which drops the cached bounds that hitTest rebuilds when asked.
 */
#include "runtime/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {
namespace {

constexpr double kTolerance = 0.1;  // largest distance of a flattened curve from the true one, in pixels

// A chord over angle s strays r * (1 - cos(s / 2)) from its arc, so the widest step allowed is 2 *
// acos(1 - tolerance / r). For radius 50 and a full turn the step is about 0.1265, which gives 50
// segments.
int arcSegments(double radius, double sweep) {
    if (radius <= kTolerance) return 4;
    double step = 2 * std::acos(std::max(-1.0, 1 - kTolerance / radius));
    // For a huge radius the step rounds to zero; the floor keeps the quotient finite and within
    // int.
    int n = static_cast<int>(std::ceil(sweep / std::max(step, 1e-3)));
    return std::clamp(n, 4, 256);
}

// Adds the arc of an ellipse (centre, radii) from angle a0 to a1, endpoints included.
void ellipseArc(std::vector<Point>& out, Point c, double rx, double ry, double a0, double a1) {
    int n = arcSegments(std::max(rx, ry), std::abs(a1 - a0));
    for (int i = 0; i <= n; ++i) {
        double a = a0 + (a1 - a0) * i / n;
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
}

double segmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Projects p onto the line and clamps to the ends. A segment of zero length uses t = 0, the
    // distance to its single point.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Follows a ray from p to the right and flips at each edge it crosses. The contours share one
// flag, so a contour inside another cuts a hole.
bool evenOddInside(const GraphicsItem& item, Point p) {
    bool inside = false;
    for (const auto& path : item.paths) {
        const auto& v = path.points;
        std::size_t n = v.size();
        if (n < 3) continue;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            // Counting just one end of an edge keeps a shared vertex from flipping twice. It also
            // skips level edges, so the division below is never by zero.
            if ((v[i].y > p.y) != (v[j].y > p.y)) {
                double xCross = v[j].x + (p.y - v[j].y) * (v[i].x - v[j].x) / (v[i].y - v[j].y);
                if (p.x < xCross) inside = !inside;
            }
        }
    }
    return inside;
}

// Needs item.line to be set. Distance to the path decides, so ends and corners count as round
// whatever the caps and joints; lines thinner than a pixel are tested as one pixel wide.
bool onStroke(const GraphicsItem& item, Point p) {
    double half = std::max(item.line->thickness, 1.0) / 2;
    for (const auto& path : item.paths) {
        const auto& v = path.points;
        if (v.size() == 1 && Point::distance(p, v[0]) <= half) return true;
        for (std::size_t i = 1; i < v.size(); ++i)
            if (segmentDistance(p, v[i - 1], v[i]) <= half) return true;
        if (path.closed && v.size() > 2 && segmentDistance(p, v.back(), v.front()) <= half) return true;
    }
    return false;
}

}  // namespace

void Graphics::clear() {
    items_.clear();
    fill_.reset();
    line_.reset();
    fillOpen_ = strokeOpen_ = strokeNewPath_ = fillNewContour_ = false;
    pen_ = subpathStart_ = {};
    touch();
}

GraphicsItem& Graphics::fillItem() { return items_[fillIndex_]; }

void Graphics::flushFill() {
    if (!fillOpen_) return;
    // Contours too short to enclose anything are dropped; an item with none is dropped too.
    auto& paths = fillItem().paths;
    std::erase_if(paths, [](const GraphicsItem::Path& p) { return p.points.size() < 3; });
    for (auto& p : paths) p.closed = true;
    if (paths.empty()) {
        // Stroke items drawn after the fill move down one place here. fillIndex_ is then stale,
        // but it is read only while fillOpen_ is set.
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(fillIndex_));
    }
    fillOpen_ = false;
    fill_.reset();
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
    flushFill();
    fill_ = FillStyle{rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)};
    // Taken after flushFill, which may have erased an item.
    fillIndex_ = items_.size();
    GraphicsItem item;
    item.fill = fill_;
    // The contour starts at the pen, so a lineTo without a moveTo has its first corner.
    item.paths.push_back({{pen_}, true});
    items_.push_back(std::move(item));
    fillOpen_ = true;
    fillNewContour_ = false;
    // Later lines then start a new item behind this fill and are painted over it.
    strokeOpen_ = false;
    touch();
}

void Graphics::endFill() {
    flushFill();
    strokeOpen_ = false;
    touch();
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha, CapsStyle caps, JointStyle joints,
                         double miterLimit) {
    // Written as a negation because comparisons with NaN are false.
    if (!(thickness >= 0)) {
        lineStyleNone();
        return;
    }
    line_ = LineStyle{thickness, rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0), caps, joints, miterLimit};
    // An item copies its style when it starts, so a new style needs a new item.
    strokeOpen_ = false;
    touch();
}

void Graphics::lineStyleNone() {
    line_.reset();
    strokeOpen_ = false;
    touch();
}

void Graphics::moveTo(double x, double y) {
    pen_ = subpathStart_ = {x, y};
    if (fillOpen_) {
        auto& paths = fillItem().paths;
        // A contour that has only its start is moved there. Otherwise the new contour waits for
        // the next segment, so a moveTo with nothing after it leaves no stray point.
        if (!paths.empty() && paths.back().points.size() <= 1)
            paths.back().points = {pen_};
        else
            fillNewContour_ = true;
    }
    strokeNewPath_ = true;
    touch();
}

// Reads pen_ as the start of a new path, so callers must move the pen afterwards.
void Graphics::addToStroke(Point p, bool startNew) {
    if (!line_) return;
    if (!strokeOpen_) {
        GraphicsItem item;
        item.line = line_;
        item.paths.push_back({{pen_, p}, false});
        items_.push_back(std::move(item));
        strokeOpen_ = true;
    } else if (startNew) {
        items_.back().paths.push_back({{pen_, p}, false});
    } else {
        items_.back().paths.back().points.push_back(p);
    }
}

void Graphics::lineTo(double x, double y) {
    Point p{x, y};
    if (fillOpen_) {
        auto& paths = fillItem().paths;
        if (fillNewContour_ || paths.empty()) {
            paths.push_back({{pen_}, true});
            fillNewContour_ = false;
        }
        paths.back().points.push_back(p);
    }
    addToStroke(p, strokeNewPath_);
    strokeNewPath_ = false;
    pen_ = p;
    touch();
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    // The start is copied because each lineTo below moves pen_.
    Point p0 = pen_, c{cx, cy}, p1{ax, ay};
    double len = Point::distance(p0, c) + Point::distance(c, p1);
    // The count grows with the square root of the control polygon's length: 50 pixels give
    // sqrt(100) = 10 segments.
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(len * 2))), 2, 100);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        lineTo(u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y);
    }
}

void Graphics::closedShape(std::vector<Point> pts) {
    if (pts.size() < 2) return;
    if (fillOpen_) {
        auto& paths = fillItem().paths;
        // Drops a contour that holds just the pen's start; the figure brings its own points.
        if (!paths.empty() && paths.back().points.size() <= 1) paths.pop_back();
        paths.push_back({pts, true});
        // A lineTo after the figure must not extend it, so it opens a new contour at the figure's
        // first point, where the pen is left.
        fillNewContour_ = true;
    }
    if (line_) {
        if (!strokeOpen_) {
            GraphicsItem item;
            item.line = line_;
            items_.push_back(std::move(item));
            strokeOpen_ = true;
        }
        items_.back().paths.push_back({pts, true});
    }
    pen_ = subpathStart_ = pts.front();
    strokeNewPath_ = true;
    touch();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    closedShape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0) eh = ew;
    // The ellipse sizes are full diameters, and the radii stop at half the box: a 100 x 20 box
    // with ellipse 30 x 30 gets rx = 15 and ry = 10.
    double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    constexpr double pi = std::numbers::pi;
    std::vector<Point> pts;
    // The arcs go round from the top right corner in drawing order. The straight sides need no
    // points of their own, as each joins the end of one arc to the start of the next.
    ellipseArc(pts, {x + w - rx, y + ry}, rx, ry, -pi / 2, 0);
    ellipseArc(pts, {x + w - rx, y + h - ry}, rx, ry, 0, pi / 2);
    ellipseArc(pts, {x + rx, y + h - ry}, rx, ry, pi / 2, pi);
    ellipseArc(pts, {x + rx, y + ry}, rx, ry, pi, 1.5 * pi);
    closedShape(std::move(pts));
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double w, double h) {
    std::vector<Point> pts;
    ellipseArc(pts, {x + w / 2, y + h / 2}, w / 2, h / 2, 0, 2 * std::numbers::pi);
    pts.pop_back();  // the last point repeats the first
    closedShape(std::move(pts));
}

const std::vector<GraphicsItem>& Graphics::items() const { return items_; }

bool Graphics::empty() const { return items_.empty(); }

std::optional<Rectangle> Graphics::bounds(const Matrix& m, bool withStrokes) const {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    auto add = [&](Point p, double pad) {
        Point q = m.transformPoint(p);
        if (!any) {
            l = q.x - pad, t = q.y - pad, r = q.x + pad, b = q.y + pad;
            any = true;
            return;
        }
        l = std::min(l, q.x - pad), t = std::min(t, q.y - pad);
        r = std::max(r, q.x + pad), b = std::max(b, q.y + pad);
    };
    // The larger axis scale pads all sides alike: thickness 4 under a 2 x 1 scaling adds 4 / 2 * 2
    // = 4 each way.
    double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    for (const auto& item : items_) {
        // Without strokes a line still spans its path, with no width.
        double pad = item.line && withStrokes ? std::max(item.line->thickness, 1.0) / 2 * scale : 0;
        for (const auto& p : item.paths) {
            if (item.fill && p.points.size() < 2) continue;  // the pen position of a fill just begun
            for (Point q : p.points) add(q, pad);
        }
    }
    if (!any) return std::nullopt;
    return Rectangle{l, t, r - l, b - t};
}

bool Graphics::hitTest(Point p) const {
    // Computed on the first test after a change. This const method writes the cache, so calls from
    // several threads on one drawing need a lock outside.
    if (!cacheValid_) {
        boundsCache_ = bounds(Matrix(), true);
        cacheValid_ = true;
    }
    if (!boundsCache_) return false;
    const Rectangle& b = *boundsCache_;
    if (p.x < b.left() || p.y < b.top() || p.x > b.right() || p.y > b.bottom()) return false;
    for (const auto& item : items_) {
        if (item.fill && evenOddInside(item, p)) return true;
        if (item.line && onStroke(item, p)) return true;
    }
    return false;
}

}  // namespace rt
