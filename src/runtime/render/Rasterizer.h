#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/Geometry.h"
#include "runtime/render/Path.h"

namespace rt {

// Anti-aliased coverage of closed polygons in device pixels. Each line adds its exact signed area
// to a per-row accumulation buffer; a running sum along the row then gives each pixel's coverage.
class Rasterizer {
public:
    // Starts a new shape clipped to `clip` (device pixels).
    void reset(const IRect& clip);
    void addLine(Vec2 p0, Vec2 p1);
    // Adds every polyline, closing each one.
    void addPolylines(const std::vector<Polyline>& lines);
    void addPolygon(const Vec2* pts, std::size_t n);

    // Device pixels the shape may touch (within the clip); empty when nothing was added.
    IRect bounds() const;

    // Calls span(y, x, coverage, n) for each row holding coverage: coverage[i] (0..255) belongs to
    // pixel x + i. Leaves the rasterizer empty.
    template <class Span>
    void sweep(FillRule rule, Span&& span);

private:
    struct Line {
        float x0, y0, x1, y1;
    };
    void accumulate(const Line& l);
    void prepare();

    IRect clip_{};
    std::vector<Line> lines_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    IRect box_{};
    int stride_ = 0;
    std::vector<float> acc_;
    std::vector<int> rowMin_, rowMax_;
    std::vector<std::uint8_t> cover_;
};

template <class Span>
void Rasterizer::sweep(FillRule rule, Span&& span) {
    prepare();
    if (box_.empty()) return;
    for (const Line& l : lines_) accumulate(l);
    lines_.clear();
    const int h = box_.height();
    for (int r = 0; r < h; ++r) {
        int j0 = rowMin_[r], j1 = rowMax_[r];
        if (j0 > j1) continue;
        j1 = std::min(j1, box_.width());
        float* a = acc_.data() + std::size_t(r) * std::size_t(stride_);
        float s = 0;
        bool any = false;
        for (int j = j0; j < j1; ++j) {
            s += a[j];
            a[j] = 0;
            float v = s < 0 ? -s : s;
            if (rule == FillRule::EvenOdd) {
                v = std::fmod(v, 2.0f);
                if (v > 1) v = 2 - v;
            } else if (v > 1) {
                v = 1;
            }
            std::uint8_t c = std::uint8_t(v * 255.0f + 0.5f);
            cover_[j - j0] = c;
            any |= c != 0;
        }
        for (int j = j1; j < stride_; ++j) a[j] = 0;
        if (any && j1 > j0) span(box_.y0 + r, box_.x0 + j0, cover_.data(), j1 - j0);
    }
}

}  // namespace rt
