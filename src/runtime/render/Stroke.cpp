/*
 * Builds a stroke as overlapping closed polygons: one quad for each segment, plus pieces that fill
 * joins and caps. strokePolylines makes one Stroker and feeds it the lines in turn; stroke lays
 * the quads and notes each segment's unit direction, and the joins and caps are then placed from
 * those directions. The pieces go through emit, which gives them one winding, so overlaps add up
 * to a union and never cancel out.
 */
#include "runtime/render/Stroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

class Stroker {
public:
    Stroker(const StrokeStyle& style, float tolerance, PolygonSet& out)
        : style_(style), hw_(style.width / 2), tol_(std::max(tolerance, 1e-4f)), out_(out) {
        // Raising the radius to at least the tolerance keeps the cosine from going below 0. With a
        // half width of 10 and a tolerance of 0.1 the cosine is 0.99, the step about 0.1415
        // radians, and a half circle takes 23 steps. A tolerance lost in float rounding gives a
        // step of 0, which takes the 256 branch instead of a division by zero.
        float r = std::max(hw_, tol_);
        float cosStep = std::clamp(1 - tol_ / r, -1.0f, 1.0f);
        float step = std::acos(cosStep);
        circleSteps_ = step > 0 ? std::clamp(int(std::ceil(float(std::numbers::pi) / step)), 8, 256) : 256;
    }

    // Neighbouring points must differ, as each direction is divided by its segment's length.
    void stroke(const Polyline& line) {
        const auto& p = line.points;
        std::size_t n = p.size();
        if (n == 0) return;
        if (n == 1) {
            point(p[0]);
            return;
        }
        std::size_t segs = line.closed ? n : n - 1;
        if (line.closed && n == 2) segs = 1;  // there and back is the same piece
        dirs_.clear();
        for (std::size_t i = 0; i < segs; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % n];
            Vec2 d = b - a;
            float len = length(d);
            dirs_.push_back(d * (1.0f / len));
            Vec2 nrm = normal(dirs_.back()) * hw_;
            Vec2 quad[4] = {a + nrm, b + nrm, b - nrm, a - nrm};
            emit(quad, 4);
        }
        if (line.closed && segs > 1) {
            // A closed line has a join at each point and no caps; the first point joins the last
            // segment to the first.
            for (std::size_t i = 0; i < segs; ++i) join(p[i], dirs_[(i + segs - 1) % segs], dirs_[i]);
        } else {
            for (std::size_t i = 1; i < segs; ++i) join(p[i], dirs_[i - 1], dirs_[i]);
            // Caps extend along the direction they are given, so the first one gets it reversed to
            // point away from the line.
            cap(p[0], dirs_.front() * -1.0f);
            cap(line.closed ? p[1] : p[n - 1], dirs_.back());
        }
    }

private:
    static Vec2 normal(Vec2 d) { return {-d.y, d.x}; }

    // The sum of cross products is twice the signed area: zero is dropped, and a negative one has
    // its points appended backwards.
    void emit(const Vec2* pts, std::size_t n) {
        float area = 0;
        for (std::size_t i = 0; i < n; ++i) area += cross(pts[i], pts[(i + 1) % n]);
        if (area == 0) return;
        if (area > 0) {
            out_.points.insert(out_.points.end(), pts, pts + n);
        } else {
            for (std::size_t i = n; i-- > 0;) out_.points.push_back(pts[i]);
        }
        out_.ends.push_back(std::uint32_t(out_.points.size()));
    }

    void disc(Vec2 c) {
        ring_.clear();
        for (int i = 0; i < circleSteps_ * 2; ++i) {
            float a = float(std::numbers::pi) * float(i) / float(circleSteps_);
            ring_.push_back({c.x + hw_ * std::cos(a), c.y + hw_ * std::sin(a)});
        }
        emit(ring_.data(), ring_.size());
    }

    void point(Vec2 c) {
        if (style_.cap == LineCap::Round) {
            disc(c);
        } else if (style_.cap == LineCap::Square) {
            // A lone point has no direction, so its square lies along the axes.
            Vec2 sq[4] = {{c.x - hw_, c.y - hw_}, {c.x + hw_, c.y - hw_}, {c.x + hw_, c.y + hw_}, {c.x - hw_, c.y + hw_}};
            emit(sq, 4);
        }
    }

    void cap(Vec2 e, Vec2 d) {
        if (style_.cap == LineCap::Round) {
            disc(e);
        } else if (style_.cap == LineCap::Square) {
            Vec2 nrm = normal(d) * hw_;
            Vec2 ext = d * hw_;
            Vec2 sq[4] = {e + nrm, e + nrm + ext, e - nrm + ext, e - nrm};
            emit(sq, 4);
        }
    }

    void join(Vec2 p, Vec2 d0, Vec2 d1) {
        float cr = cross(d0, d1), dt = dot(d0, d1);
        if (std::fabs(cr) < 1e-6f) {
            if (dt > 0) return;  // straight on
            if (style_.join == LineJoin::Round) disc(p);
            return;  // a full reversal has no outer corner to fill otherwise
        }
        // The gap opens on the outside of the turn. Going (1,0) then (0,1) gives a cross product
        // of 1, so the offsets are (0,-hw) and (hw,0).
        float side = cr > 0 ? -1.0f : 1.0f;
        Vec2 o0 = normal(d0) * (hw_ * side), o1 = normal(d1) * (hw_ * side);
        // The miter tip lies hw / cos(half the turn) from the point; a right-angle turn gives a
        // ratio of about 1.414.
        float cosHalf = std::sqrt(std::max(0.0f, (1 + dt) / 2));
        float miterRatio = cosHalf > 1e-6f ? 1 / cosHalf : 1e6f;
        LineJoin kind = style_.join;
        // A nearly straight joint looks the same whatever its kind; a miter is the cheapest.
        if (hw_ * (miterRatio - 1) < tol_) kind = LineJoin::Miter;
        if (kind == LineJoin::Round) {
            disc(p);
            return;
        }
        if (kind == LineJoin::Bevel) {
            Vec2 tri[3] = {p, p + o0, p + o1};
            emit(tri, 3);
            return;
        }
        Vec2 m = o0 + o1;
        m = m * (1.0f / length(m));
        float limit = std::max(1.0f, style_.miterLimit);
        if (miterRatio <= limit || hw_ * (miterRatio - 1) < tol_) {
            Vec2 quad[4] = {p, p + o0, p + m * (hw_ * miterRatio), p + o1};
            emit(quad, 4);
            return;
        }
        // Both outer edges are extended until they reach distance l along m. For a turn of 150
        // degrees and a limit of 3 the ratio is about 3.86, so the tip is cut at 3 hw, each edge
        // running on by about 2.84 hw.
        float l = limit * hw_;
        float s0 = dot(d0, m), s1 = -dot(d1, m);
        if (s0 < 1e-6f || s1 < 1e-6f) {
            Vec2 tri[3] = {p, p + o0, p + o1};
            emit(tri, 3);
            return;
        }
        Vec2 q0 = p + o0 + d0 * ((l - dot(o0, m)) / s0);
        Vec2 q1 = p + o1 - d1 * ((l - dot(o1, m)) / s1);
        Vec2 cut[5] = {p, p + o0, q0, q1, p + o1};
        emit(cut, 5);
    }

    const StrokeStyle& style_;
    float hw_;
    float tol_;
    PolygonSet& out_;
    int circleSteps_ = 8;
    std::vector<Vec2> dirs_;
    std::vector<Vec2> ring_;
};

}  // namespace

void strokePolylines(const std::vector<Polyline>& lines, const StrokeStyle& style, float tolerance,
                     PolygonSet& out) {
    // Written as a negated test so that a NaN width is refused too; `out` is then left as it was.
    if (!(style.width > 0) || !std::isfinite(style.width)) return;
    Stroker s(style, tolerance, out);
    for (const Polyline& l : lines) s.stroke(l);
}

}  // namespace rt
