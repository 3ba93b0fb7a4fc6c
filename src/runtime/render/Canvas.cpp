/*
 * Draws paths, pictures and text into a surface of premultiplied 32-bit pixels. Shapes are turned
 * into coverage by raster_, which fillRaster blends with one colour and fillRasterSampled with
 * colours fetched through the inverse matrix; whole-pixel placements of pictures and text skip the
 * rasterizer. Matrix, clip and colour transform come from state_, while drawTarget picks the
 * surface: the base one, or the content or mask of the top layer. A masked group is drawn as
 * pushLayer, content, pushMask, mask shapes, popLayer, and popLayer then merges it into the
 * surface below.
 */
#include "runtime/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/FontEngine.h"
#include "runtime/render/PixelOps.h"

namespace rt {

namespace {

// Bounds coordinates before they become whole numbers: 1.0e7 still fits an int, and times 65536 it
// is about 6.6e11, which needs the 64 bits of Fixed.
constexpr float kCoordLimit = 1.0e7f;

// Sampling positions are 16.16 fixed point, stepped along a row by whole-number adds.
using Fixed = std::int64_t;
constexpr Fixed kOne = 65536;
constexpr Fixed kHalf = 32768;

inline Fixed toFixed(float v) {
    return Fixed(std::llround(double(std::clamp(v, -kCoordLimit, kCoordLimit)) * double(kOne)));
}

inline int wrap(Fixed i, int lo, int n) {
    // The remainder of a negative number is negative or zero, so it is shifted up: with lo 0 and n
    // 4, i = -1 gives -1 and then 3, the last pixel of the tile. n must not be 0, which drawSource
    // ensures by returning early on an empty source.
    Fixed k = (i - lo) % n;
    return lo + int(k < 0 ? k + n : k);
}

// Reads a picture's pixels at image coordinates, clamped to (or repeated over) a source rectangle.
template <bool Smooth, bool Repeat>
struct ImageSampler {
    const Surface& img;
    IRect src;

    int ix(Fixed i) const {
        if constexpr (Repeat) return wrap(i, src.x0, src.width());
        return int(std::clamp<Fixed>(i, src.x0, src.x1 - 1));
    }
    int iy(Fixed i) const {
        if constexpr (Repeat) return wrap(i, src.y0, src.height());
        return int(std::clamp<Fixed>(i, src.y0, src.y1 - 1));
    }

    std::uint32_t operator()(Fixed u, Fixed v) const {
        if constexpr (!Smooth) {
            return img.row(iy(v >> 16))[ix(u >> 16)];
        } else {
            // Pixel centres lie at .5, so half a pixel is taken off before splitting into index
            // and weight. u = 2.5 gives x0 = 2 with weight 0, exactly pixel 2; u = 3.0 gives x0 =
            // 2 with weight 128, an even mix of 2 and 3. At u = 0.25 the index is -1 with weight
            // 192, and ix brings it back into the source.
            Fixed us = u - kHalf, vs = v - kHalf;
            Fixed x0 = us >> 16, y0 = vs >> 16;
            auto wx = std::uint32_t((us >> 8) & 0xFF), wy = std::uint32_t((vs >> 8) & 0xFF);
            const std::uint32_t* r0 = img.row(iy(y0));
            const std::uint32_t* r1 = img.row(iy(y0 + 1));
            int xa = ix(x0), xb = ix(x0 + 1);
            return px::lerp(px::lerp(r0[xa], r0[xb], wx), px::lerp(r1[xa], r1[xb], wx), wy);
        }
    }
};

// Rendered text as a tinted picture: the colour scaled by the mask's alpha.
struct GlyphSampler {
    const plat::GlyphMask& mask;
    std::uint32_t color;

    // Clamped like pictures: the drawn quad's own edge gives the anti-aliasing.
    std::uint32_t at(Fixed x, Fixed y) const {
        auto cx = std::size_t(std::clamp<Fixed>(x, 0, mask.width - 1));
        auto cy = std::size_t(std::clamp<Fixed>(y, 0, mask.height - 1));
        return mask.alpha[cy * std::size_t(mask.width) + cx];
    }
    std::uint32_t operator()(Fixed u, Fixed v) const {
        Fixed us = u - kHalf, vs = v - kHalf;
        Fixed x0 = us >> 16, y0 = vs >> 16;
        auto wx = std::uint32_t((us >> 8) & 0xFF), wy = std::uint32_t((vs >> 8) & 0xFF);
        std::uint32_t top = at(x0, y0) * (256 - wx) + at(x0 + 1, y0) * wx;
        std::uint32_t bot = at(x0, y0 + 1) * (256 - wx) + at(x0 + 1, y0 + 1) * wx;
        // Each pair of weights adds up to 256, so the two passes multiply by 65536 and the shift
        // takes that out again: full coverage stays 255, and the sums fit in 32 bits.
        std::uint32_t a = (top * (256 - wy) + bot * wy) >> 16;
        return a ? px::scale(color, px::to256(a)) : 0;
    }
};

// How a colour transform reaches an already premultiplied pixel.
struct PixelXform {
    enum Kind { Identity, AlphaScale, General } kind = Identity;
    std::uint32_t alpha256 = 256;
    ColorXform xf;

    explicit PixelXform(const ColorXform& c) : xf(c) {
        if (c.isIdentity()) {
            // Scaling alpha alone scales all four premultiplied channels alike, so no unpacking is
            // needed. A factor of 0.5 becomes 128 of 256; factors outside 0 to 1 take the general
            // way.
            kind = Identity;
        } else if (c.isAlphaOnly() && c.aMul >= 0 && c.aMul <= 1) {
            kind = AlphaScale;
            alpha256 = std::uint32_t(c.aMul * 256.0f + 0.5f);
        } else {
            kind = General;
        }
    }
    std::uint32_t operator()(std::uint32_t p) const {
        switch (kind) {
        case Identity: return p;
        case AlphaScale: return px::scale(p, alpha256);
        default: return Surface::pack(xf.apply(Surface::unpack(p)));
        }
    }
};

bool nearInteger(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

}  // namespace

Canvas::Canvas(Surface& target) : target_(target) { state_.clip = target.bounds(); }

Canvas::~Canvas() = default;

void Canvas::save() { saved_.push_back(state_); }

void Canvas::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

// Asked anew for each drawing call, since pushing or popping a layer changes the answer. Once
// pushMask has run, drawing goes to the mask until that layer is popped or another is pushed on
// top.
Surface& Canvas::drawTarget() {
    if (layers_.empty()) return target_;
    Layer& top = layers_.back();
    return top.drawingMask ? *top.mask : *top.content;
}

// Anything that writes to a layer must report its area here. popLayer merges only the dirty area
// and release wipes only that area, so an unreported pixel would be lost from the picture and
// could turn up in a later layer that reuses the surface. The base surface is not tracked.
void Canvas::markDirty(const IRect& r) {
    if (layers_.empty() || r.empty()) return;
    Layer& top = layers_.back();
    if (top.drawingMask) {
        top.maskDirty = top.maskDirty.unite(r);
    } else {
        top.dirty = top.dirty.unite(r);
    }
}

bool Canvas::maskShapeMode() const {
    return !layers_.empty() && layers_.back().drawingMask && layers_.back().mode == MaskMode::Shape;
}

std::uint32_t Canvas::paintColor(Rgba color) const {
    // In Shape mode only the covered area counts, so the given colour and its alpha are replaced
    // by opaque white. Edges still get partial coverage from the rasterizer.
    if (maskShapeMode()) return 0xFFFFFFFFu;
    return Surface::pack(state_.color.isIdentity() ? color : state_.color.apply(color));
}

void Canvas::clear(Rgba color) {
    Surface& t = drawTarget();
    IRect r = state_.clip.intersect(t.bounds());
    t.fillRect(r, color);
    markDirty(r);
}

void Canvas::fillRaster(FillRule rule, std::uint32_t color) {
    Surface& t = drawTarget();
    markDirty(raster_.bounds());
    raster_.sweep(rule, [&](int y, int x, const std::uint8_t* cov, int n) {
        px::blendSolid(t.row(y) + x, cov, n, color);
    });
}

template <class Sampler>
void Canvas::fillRasterSampled(FillRule rule, const Affine& inv, Sampler& sampler) {
    Surface& t = drawTarget();
    markDirty(raster_.bounds());
    PixelXform xform(maskShapeMode() ? ColorXform{} : state_.color);
    raster_.sweep(rule, [&](int y, int x, const std::uint8_t* cov, int n) {
        std::uint32_t* d = t.row(y) + x;
        // Samples are taken at the centre of the device pixel and mapped back by inv. For a
        // picture drawn at twice its size, inv.a is 0.5: device x = 5 gives 5.5 * 0.5 = 2.75, so
        // source pixel 2, and each step to the right adds 32768. The start is computed afresh for
        // every span, so rounding in du and dv cannot build up beyond one span.
        float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
        Fixed u = toFixed(inv.a * cx + inv.c * cy + inv.tx);
        Fixed v = toFixed(inv.b * cx + inv.d * cy + inv.ty);
        const Fixed du = toFixed(inv.a), dv = toFixed(inv.b);
        for (int i = 0; i < n; ++i, u += du, v += dv) {
            std::uint32_t c = cov[i];
            if (c == 0) continue;
            std::uint32_t s = xform(sampler(u, v));
            if (c != 255) s = px::scale(s, px::to256(c));
            d[i] = px::over(s, d[i]);
        }
    });
}

void Canvas::fillPath(const Path& path, Rgba color, FillRule rule) {
    raster_.reset(state_.clip);
    // Flattened with the matrix already applied, so tolerance_ is measured in device pixels and
    // curves stay smooth at large scales.
    raster_.addPolylines(flatten(path, state_.matrix, tolerance_));
    fillRaster(rule, paintColor(color));
}

void Canvas::strokePath(const Path& path, const StrokeStyle& style, Rgba color) {
    float sc = state_.matrix.maxScale();
    // Written as a negated test so that NaN is refused as well as 0; sc is a divisor below.
    if (!(sc > 1e-6f) || !std::isfinite(sc)) return;
    StrokeStyle st = style;
    if (!(st.width > 0)) st.width = 1 / sc;  // hairline: one device pixel whatever the scale
    float localTol = tolerance_ / sc;
    polys_.clear();
    // The outline is built in local coordinates and transformed afterwards, so an uneven scale or
    // a skew distorts the pen along with the path. The tolerance is divided by the scale to match:
    // at scale 4, a quarter of tolerance_ in local units is one whole tolerance_ on the device.
    strokePolylines(flatten(path, Affine{}, localTol), st, localTol, polys_);
    raster_.reset(state_.clip);
    std::vector<Vec2> pts;
    std::uint32_t begin = 0;
    // ends holds the index just past each polygon's last point, so ends of 4 and 9 mean points 0
    // to 3 and 4 to 8.
    for (std::uint32_t end : polys_.ends) {
        pts.clear();
        for (std::uint32_t i = begin; i < end; ++i) pts.push_back(state_.matrix.apply(polys_.points[i]));
        raster_.addPolygon(pts.data(), pts.size());
        begin = end;
    }
    // Pieces of a stroke may overlap, and under an even-odd rule places covered twice would become
    // holes.
    fillRaster(FillRule::NonZero, paintColor(color));
}

void Canvas::fillRect(float x, float y, float w, float h, Rgba color) {
    Path p;
    p.rect(x, y, w, h);
    fillPath(p, color);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float rx, float ry, Rgba color) {
    Path p;
    p.roundRect(x, y, w, h, rx, ry);
    fillPath(p, color);
}

void Canvas::fillCircle(float cx, float cy, float r, Rgba color) { fillEllipse(cx, cy, r, r, color); }

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba color) {
    Path p;
    p.ellipse(cx, cy, rx, ry);
    fillPath(p, color);
}

void Canvas::drawImage(const Surface& image, const Affine& imageToLocal, bool smooth) {
    drawSource(image, image.bounds(), imageToLocal, smooth, false, nullptr, FillRule::NonZero);
}

void Canvas::drawImageRect(const Surface& image, const IRect& source, const Affine& imageToLocal, bool smooth) {
    // The cut keeps the samplers inside the picture. imageToLocal still works in coordinates of
    // the whole picture: with an identity matrix, a source starting at (10, 10) is drawn at (10,
    // 10), not at the origin.
    drawSource(image, source.intersect(image.bounds()), imageToLocal, smooth, false, nullptr, FillRule::NonZero);
}

void Canvas::fillPathWithImage(const Path& path, const Surface& image, const Affine& imageToLocal, bool smooth,
                               FillRule rule) {
    // The path is placed by the canvas matrix alone, while imageToLocal also applies to the
    // picture, so the tiling can be moved or scaled inside a fixed shape.
    drawSource(image, image.bounds(), imageToLocal, smooth, true, &path, rule);
}

void Canvas::drawSource(const Surface& image, const IRect& src, const Affine& imageToLocal, bool smooth,
                        bool repeat, const Path* shape, FillRule rule) {
    if (src.empty()) return;
    Surface& t0 = drawTarget();
    // Blending in place would read pixels that this same call has already changed. The copy has
    // another address, so the recursion goes one level deep.
    if (&image == &t0) {  // drawing a surface into itself: read from a copy
        Surface copy = image;
        drawSource(copy, src, imageToLocal, smooth, repeat, shape, rule);
        return;
    }
    Affine full = state_.matrix * imageToLocal;
    Affine inv;
    // A matrix that flattens the picture to a line or a point has no inverse, and nothing is
    // drawn.
    if (!full.invert(inv)) return;
    const bool shapeMask = maskShapeMode();
    Surface& t = drawTarget();

    // Whole-pixel placement at scale 1: a straight copy, sampling would change nothing.
    if (!shape && full.isTranslationOnly() && nearInteger(full.tx) && nearInteger(full.ty)) {
        int ox = int(std::lround(std::clamp(full.tx, -kCoordLimit, kCoordLimit)));
        int oy = int(std::lround(std::clamp(full.ty, -kCoordLimit, kCoordLimit)));
        // Once clipped, the copy must start at the matching source pixel. A picture 4 wide at ox =
        // -2 covers -2 to 2, is cut to 0 to 2, and is read from column 0 - (-2) = 2.
        IRect dst = IRect{src.x0 + ox, src.y0 + oy, src.x1 + ox, src.y1 + oy}.intersect(state_.clip).intersect(t.bounds());
        if (dst.empty()) return;
        markDirty(dst);
        PixelXform xform(state_.color);
        for (int y = dst.y0; y < dst.y1; ++y) {
            std::uint32_t* d = t.row(y) + dst.x0;
            const std::uint32_t* s = image.row(y - oy) + (dst.x0 - ox);
            int n = dst.width();
            if (shapeMask) {
                // A shape mask takes the picture's whole rectangle, its transparent pixels
                // included; the rasterized way below does the same without sampling.
                std::fill(d, d + n, 0xFFFFFFFFu);
            } else if (xform.kind == PixelXform::Identity) {
                for (int i = 0; i < n; ++i) d[i] = px::over(s[i], d[i]);
            } else {
                for (int i = 0; i < n; ++i) d[i] = px::over(xform(s[i]), d[i]);
            }
        }
        return;
    }

    raster_.reset(state_.clip);
    if (shape) {
        raster_.addPolylines(flatten(*shape, state_.matrix, tolerance_));
    } else {
        Vec2 quad[4] = {full.apply({float(src.x0), float(src.y0)}), full.apply({float(src.x1), float(src.y0)}),
                        full.apply({float(src.x1), float(src.y1)}), full.apply({float(src.x0), float(src.y1)})};
        raster_.addPolygon(quad, 4);
    }
    if (shapeMask) {
        fillRaster(rule, 0xFFFFFFFFu);
        return;
    }
    if (smooth && repeat) {
        ImageSampler<true, true> sampler{image, src};
        fillRasterSampled(rule, inv, sampler);
    } else if (smooth) {
        ImageSampler<true, false> sampler{image, src};
        fillRasterSampled(rule, inv, sampler);
    } else if (repeat) {
        ImageSampler<false, true> sampler{image, src};
        fillRasterSampled(rule, inv, sampler);
    } else {
        ImageSampler<false, false> sampler{image, src};
        fillRasterSampled(rule, inv, sampler);
    }
}

void Canvas::drawGlyphMask(const plat::GlyphMask& mask, float x, float y, Rgba color) {
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.alpha.size() < std::size_t(mask.width) * std::size_t(mask.height))
        return;
    std::uint32_t c = paintColor(color);
    if (c == 0) return;
    const Affine& m = state_.matrix;
    Surface& t = drawTarget();
    if (m.isTranslationOnly()) {
        // Text that is only moved snaps to whole pixels, so the mask's own coverage is used
        // unfiltered and stays sharp.
        int ox = int(std::lround(std::clamp(m.tx + x, -kCoordLimit, kCoordLimit)));
        int oy = int(std::lround(std::clamp(m.ty + y, -kCoordLimit, kCoordLimit)));
        IRect dst = IRect{ox, oy, ox + mask.width, oy + mask.height}.intersect(state_.clip).intersect(t.bounds());
        if (dst.empty()) return;
        markDirty(dst);
        for (int yy = dst.y0; yy < dst.y1; ++yy) {
            const std::uint8_t* a =
                mask.alpha.data() + std::size_t(yy - oy) * std::size_t(mask.width) + std::size_t(dst.x0 - ox);
            px::blendSolid(t.row(yy) + dst.x0, a, dst.width(), c);
        }
        return;
    }
    Affine full = m * Affine::translation(x, y);
    Affine inv;
    if (!full.invert(inv)) return;
    raster_.reset(state_.clip);
    float w = float(mask.width), h = float(mask.height);
    Vec2 quad[4] = {full.apply({0, 0}), full.apply({w, 0}), full.apply({w, h}), full.apply({0, h})};
    raster_.addPolygon(quad, 4);
    GlyphSampler sampler{mask, c};
    // The tint already carries the colour transform.
    ColorXform saved = state_.color;
    // Otherwise fillRasterSampled would apply it a second time: an alpha factor of 0.5 would leave
    // the text at 0.25. state_ must get it back afterwards, as later drawing uses it.
    state_.color = ColorXform{};
    fillRasterSampled(FillRule::NonZero, inv, sampler);
    state_.color = saved;
}

void Canvas::drawText(plat::FontEngine& font, std::string_view utf8, int size, float x, float y, Rgba color,
                      bool bold) {
    if (utf8.empty()) return;
    drawGlyphMask(font.render(utf8, size, bold), x, y, color);
}

std::unique_ptr<Surface> Canvas::acquire() {
    if (!pool_.empty()) {
        auto s = std::move(pool_.back());
        pool_.pop_back();
        return s;
    }
    // Pooled surfaces can be handed out without a size check because all of them were created here
    // with the target's size.
    return std::make_unique<Surface>(target_.width(), target_.height());
}

void Canvas::release(std::unique_ptr<Surface> s, const IRect& dirty) {
    if (!s) return;
    // Wiped when given back, not when taken, so the cost follows the area drawn and not the
    // surface size. It relies on dirty covering everything that was drawn.
    s->fillRect(dirty, Rgba{});
    pool_.push_back(std::move(s));
}

void Canvas::pushLayer(float opacity) {
    Layer l;
    l.content = acquire();
    l.opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
    layers_.push_back(std::move(l));
}

void Canvas::pushMask(MaskMode mode) {
    // With no layer open, a new one is made, whose content is still empty; what was drawn before
    // is already in the base surface and is not masked.
    if (layers_.empty()) pushLayer();
    Layer& top = layers_.back();
    // A second pushMask on the same layer adds to the existing mask, but its mode applies to what
    // follows.
    if (!top.mask) top.mask = acquire();
    top.mode = mode;
    top.drawingMask = true;
}

void Canvas::popLayer() {
    if (layers_.empty()) return;
    Layer l = std::move(layers_.back());
    // Removed first, so that drawTarget and markDirty now refer to the surface below, which may
    // itself be a layer or a mask.
    layers_.pop_back();
    Surface& t = drawTarget();
    IRect region = l.dirty.intersect(t.bounds());
    // Outside maskDirty nothing was drawn into the mask, so no content can show there.
    if (l.mask) region = region.intersect(l.maskDirty);
    std::uint32_t op = px::to256(std::uint32_t(l.opacity * 255.0f + 0.5f));
    if (!region.empty() && op > 0) {
        markDirty(region);
        for (int y = region.y0; y < region.y1; ++y) {
            std::uint32_t* d = t.row(y);
            const std::uint32_t* s = l.content->row(y);
            const std::uint32_t* m = l.mask ? l.mask->row(y) : nullptr;
            for (int x = region.x0; x < region.x1; ++x) {
                std::uint32_t p = s[x];
                if (p == 0) continue;
                if (m) {
                    std::uint32_t ma = m[x] >> 24;
                    if (ma == 0) continue;
                    // Mask alpha and layer opacity multiply: content alpha 200 under mask alpha
                    // 128 in a layer of opacity 0.5 ends up near 50. The mask's colours play no
                    // part.
                    if (ma != 255) p = px::scale(p, px::to256(ma));
                }
                if (op != 256) p = px::scale(p, op);
                d[x] = px::over(p, d[x]);
            }
        }
    }
    // Given back only after merging, since release erases the pixels. A layer without a mask
    // passes null, which release ignores.
    release(std::move(l.content), l.dirty);
    release(std::move(l.mask), l.maskDirty);
}

}  // namespace rt
