/*
 * Collects line segments clipped to the device rows, then turns them into signed area per pixel.
 * The header's sweep() drives the second half: it calls prepare() to size the buffers,
 * accumulate() for each stored line, and then sums each row into coverage. Call reset() before
 * adding a shape, since clipping happens as lines arrive. The accumulation buffer outlives a shape
 * and must be all zeros between sweeps.
 */
#include "runtime/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Far beyond any surface, small enough that float steps stay meaningful.
constexpr float kLimit = 1.0e6f;
}  // namespace

void Rasterizer::reset(const IRect& clip) {
    clip_ = clip;
    lines_.clear();
    // Inverted extremes, so the first stored line sets all four bounds.
    minX_ = minY_ = kLimit;
    maxX_ = maxY_ = -kLimit;
    box_ = {};
}

void Rasterizer::addLine(Vec2 p0, Vec2 p1) {
    if (!(std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y))) return;
    if (p0.y == p1.y) return;  // horizontal lines carry no area
    p0.x = std::clamp(p0.x, -kLimit, kLimit);
    p1.x = std::clamp(p1.x, -kLimit, kLimit);
    p0.y = std::clamp(p0.y, -kLimit, kLimit);
    p1.y = std::clamp(p1.y, -kLimit, kLimit);
    // Clip in y: only the part inside the clip's rows can cover anything.
    float top = float(clip_.y0), bottom = float(clip_.y1);
    float ya = std::min(p0.y, p1.y), yb = std::max(p0.y, p1.y);
    if (yb <= top || ya >= bottom) return;
    // Captures the endpoints by reference, so the bottom clip interpolates along the already
    // shortened line. x is not clipped here, because a line left of the clip still covers pixels
    // to its right.
    auto xAt = [&](float y) { return p0.x + (p1.x - p0.x) * (y - p0.y) / (p1.y - p0.y); };
    if (ya < top) {
        Vec2& lo = p0.y < p1.y ? p0 : p1;
        lo = {xAt(top), top};
    }
    if (yb > bottom) {
        Vec2& hi = p0.y > p1.y ? p0 : p1;
        hi = {xAt(bottom), bottom};
    }
    // accumulate() divides by the height, so a line left flat must not be stored.
    if (p0.y == p1.y) return;
    lines_.push_back({p0.x, p0.y, p1.x, p1.y});
    minX_ = std::min({minX_, p0.x, p1.x});
    maxX_ = std::max({maxX_, p0.x, p1.x});
    minY_ = std::min({minY_, p0.y, p1.y});
    maxY_ = std::max({maxY_, p0.y, p1.y});
}

void Rasterizer::addPolygon(const Vec2* pts, std::size_t n) {
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) addLine(pts[i], pts[(i + 1) % n]);
}

void Rasterizer::addPolylines(const std::vector<Polyline>& lines) {
    for (const Polyline& l : lines) addPolygon(l.points.data(), l.points.size());
}

IRect Rasterizer::bounds() const {
    if (lines_.empty()) return {};
    IRect b{int(std::floor(minX_)), int(std::floor(minY_)), int(std::ceil(maxX_)), int(std::ceil(maxY_))};
    return b.intersect(clip_);
}

void Rasterizer::prepare() {
    box_ = bounds();
    if (box_.empty()) {
        lines_.clear();
        return;
    }
    // A line at the right edge has j0 = w and j1 = w + 1, so a row needs w + 2 cells.
    stride_ = box_.width() + 2;
    std::size_t need = std::size_t(stride_) * std::size_t(box_.height());
    // No clearing when the buffer is big enough: sweep() zeroes the cells it used, so any new
    // stride starts from zeros.
    if (acc_.size() < need) acc_.assign(need, 0.0f);
    // Minimum above maximum marks a row no line touched, which sweep() skips.
    rowMin_.assign(std::size_t(box_.height()), stride_);
    rowMax_.assign(std::size_t(box_.height()), -1);
    if (cover_.size() < std::size_t(stride_)) cover_.resize(std::size_t(stride_));
}

void Rasterizer::accumulate(const Line& line) {
    // Box-local coordinates; x clamped to [0, w]: area beyond either side lies on that side's edge.
    const float w = float(box_.width());
    float x0 = line.x0 - float(box_.x0), y0 = line.y0 - float(box_.y0);
    float x1 = line.x1 - float(box_.x0), y1 = line.y1 - float(box_.y0);
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const float dxdy = (x1 - x0) / (y1 - y0);
    const int h = box_.height();
    int r0 = std::max(0, int(std::floor(y0)));
    int r1 = std::min(h, int(std::ceil(y1)));
    for (int r = r0; r < r1; ++r) {
        float ya = std::max(y0, float(r)), yb = std::min(y1, float(r + 1));
        float dy = yb - ya;
        if (dy <= 0) continue;
        float xa = std::clamp(x0 + (ya - y0) * dxdy, 0.0f, w);
        float xb = std::clamp(x0 + (yb - y0) * dxdy, 0.0f, w);
        float xl = std::min(xa, xb), xr = std::max(xa, xb);
        float d = dy * dir;
        float* a = acc_.data() + std::size_t(r) * std::size_t(stride_);
        int j0 = int(std::floor(xl));
        int j1 = std::max(j0 + 1, int(std::ceil(xr)));
        // F(x): area left of x under the fraction of the row where the line lies left of x.
        float span = xr - xl;
        // The two early returns also keep a vertical line, whose span is 0, from dividing by zero.
        auto F = [&](float x) {
            if (x <= xl) return 0.0f;
            if (x >= xr) return 0.5f * span + (x - xr);
            return (x - xl) * (x - xl) / (2.0f * span);
        };
        // Cells store differences of coverage. With d = 1 and x from 0.5 to 2.5, the cells get
        // 0.0625, 0.4375, 0.4375 and, after the loop, 0.0625, which sum to 1.
        float prev = 0, fPrev = F(float(j0));
        for (int j = j0; j < j1; ++j) {
            float fNext = F(float(j + 1));
            float c = d * (fNext - fPrev);
            a[j] += c - prev;
            prev = c;
            fPrev = fNext;
        }
        a[j1] += d - prev;
        rowMin_[r] = std::min(rowMin_[r], j0);
        rowMax_[r] = std::max(rowMax_[r], j1 + 1);
    }
}

}  // namespace rt
