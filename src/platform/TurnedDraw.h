#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Compositor.h"
#include "platform/PixelRuns.h"

namespace plat {

// Where the samples of a turned or scaled quad fall on its raster, in 16.16 fixed point (raster pixel
// centres are whole numbers; a raster is never near 32,768 pixels across). A pixel's place is reckoned
// from the quad's own box, whatever part of it is drawn, so that a frame drawn in parts shows the very
// pixels a whole one does.
class TurnedSamples {
public:
    explicit TurnedSamples(const Quad& q) : tiles_(q.raster ? q.raster->tiles : FlatTiles{}) {
        const PixelView& src = q.raster ? q.raster->pixels : PixelView{};
        w_ = src.width, h_ = src.height;
        // Target to raster, in doubles: the inverse of a small scale must not lose the place.
        const QuadMap& m = q.map;
        const double det = double(m.a) * m.d - double(m.b) * m.c;
        if (!src.pixels || w_ <= 0 || h_ <= 0 || !(std::fabs(det) > 1e-9)) return;
        const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
        const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
        constexpr double kOne = 65536.0;
        ox_ = q.clip.x0, oy_ = q.clip.y0;
        const double cx = ox_ + 0.5, cy = oy_ + 0.5;
        u0_ = std::llround((ia * cx + ic * cy + itx - 0.5) * kOne);
        v0_ = std::llround((ib * cx + id * cy + ity - 0.5) * kOne);
        dux_ = std::llround(ia * kOne), dvx_ = std::llround(ib * kOne);
        duy_ = std::llround(ic * kOne), dvy_ = std::llround(id * kOne);
        valid_ = true;
    }
    // A raster with pixels, through a map that can be undone.
    bool valid() const { return valid_; }
    std::int64_t u(int x, int y) const { return u0_ + (x - ox_) * dux_ + (y - oy_) * duy_; }
    std::int64_t v(int x, int y) const { return v0_ + (x - ox_) * dvx_ + (y - oy_) * dvy_; }
    // From one pixel of a row to the next.
    std::int32_t du() const { return std::int32_t(dux_); }
    std::int32_t dv() const { return std::int32_t(dvx_); }

    // The raster colour every sample of the box takes, when one does for certain: 0 when all of them
    // lie past one edge of the raster, a tile's colour when all of their pixels lie in tiles of that one
    // colour. Samples are linear in the target, so the box's corners bound them.
    std::optional<std::uint32_t> blockColour(const PixelBox& b) const {
        if (!valid_) return 0u;
        std::int64_t uLo = INT64_MAX, uHi = INT64_MIN, vLo = INT64_MAX, vHi = INT64_MIN;
        for (const auto& [x, y] : {std::pair{b.x0, b.y0}, std::pair{b.x1 - 1, b.y0}, std::pair{b.x0, b.y1 - 1},
                                   std::pair{b.x1 - 1, b.y1 - 1}}) {
            const std::int64_t su = u(x, y), sv = v(x, y);
            uLo = std::min(uLo, su), uHi = std::max(uHi, su), vLo = std::min(vLo, sv), vHi = std::max(vHi, sv);
        }
        // Past an edge: both nearest pixels of every sample lie off the raster.
        if (uHi < -65536 || uLo >= (std::int64_t(w_) << 16) || vHi < -65536 || vLo >= (std::int64_t(h_) << 16)) return 0u;
        if (!tiles_.flat || uLo < 0 || vLo < 0 || (uHi >> 16) + 1 >= w_ || (vHi >> 16) + 1 >= h_) return std::nullopt;
        const int cx0 = int(uLo >> (16 + FlatTiles::kShift)), cx1 = int(uHi >> (16 + FlatTiles::kShift));
        const int cy0 = int(vLo >> (16 + FlatTiles::kShift)), cy1 = int(vHi >> (16 + FlatTiles::kShift));
        const std::size_t first = std::size_t(cy0) * std::size_t(tiles_.columns) + std::size_t(cx0);
        if (!tiles_.flat[first]) return std::nullopt;
        const std::uint32_t colour = tiles_.colours[first];
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const std::size_t t = std::size_t(cy) * std::size_t(tiles_.columns) + std::size_t(cx);
                if (!tiles_.flat[t] || tiles_.colours[t] != colour) return std::nullopt;
            }
        return colour;
    }

    // Drawn in blocks of this size: one colour decides a block at once.
    static constexpr int kBlockW = 32, kBlockH = 16;

private:
    FlatTiles tiles_;
    int w_ = 0, h_ = 0;
    bool valid_ = false;
    int ox_ = 0, oy_ = 0;
    std::int64_t u0_ = 0, v0_ = 0, dux_ = 0, dvx_ = 0, duy_ = 0, dvy_ = 0;
};

// Draws a turned or scaled quad (`quad.mapped`) into 32-bit target rows, over what is there and only
// inside `clip`: each target pixel takes the raster between its four nearest pixels, tinted as a plain
// quad is. The raster is premultiplied R, G, B, A in memory; with `swapRedBlue` the target is B, G, R, X
// (an X11 window's surface). The test compositor and the window's software path share it, so the tests
// see the window's pixels. Given an opaque `under` colour (in the target's order), the quad's box is drawn
// over that instead of over what is there: a fill and a draw in one pass.
inline void drawTurned(const Quad& q, std::uint32_t* target, std::size_t pitchPixels, const PixelBox& clip,
                       bool swapRedBlue, const std::uint32_t* under = nullptr) {
    const PixelBox box{std::max(clip.x0, q.clip.x0), std::max(clip.y0, q.clip.y0), std::min(clip.x1, q.clip.x1),
                       std::min(clip.y1, q.clip.y1)};
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
    const TurnedSamples samples(q);
    if (!samples.valid()) {
        // Nothing to draw: the box shows what lies under it.
        for (int y = box.y0; under && y < box.y1; ++y)
            fillPixels(target + std::size_t(y) * pitchPixels + box.x0, std::size_t(box.x1 - box.x0), *under);
        return;
    }
    const PixelView& src = q.raster->pixels;
    auto channel = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
    const std::uint32_t tr = channel(q.red * q.alpha), tg = channel(q.green * q.alpha), tb = channel(q.blue * q.alpha),
                        ta = channel(q.alpha);
    const bool plain = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    const int w = src.width, h = src.height;
    const auto* pixels = static_cast<const std::uint32_t*>(src.pixels);
    const std::size_t stride = std::size_t(src.pitch) / 4;
    const FlatTiles& tiles = q.raster->tiles;
    auto texel = [&](int x, int y) -> std::uint32_t {
        if (unsigned(x) >= unsigned(w) || unsigned(y) >= unsigned(h)) return 0;
        return pixels[std::size_t(y) * stride + std::size_t(x)];
    };
    auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t f) {
        const std::uint32_t g = 256 - f;
        const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
        return rb | ag;
    };
    auto scale = [](std::uint32_t p, std::uint32_t s) {
        const std::uint32_t rb = (((p & 0x00FF00FFu) * s + 0x00800080u) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s + 0x00800080u) & 0xFF00FF00u;
        return rb | ag;
    };
    // A sample tinted and in the target's channel order.
    auto finish = [&](std::uint32_t p) {
        if (!plain) {
            p = (((p & 0xFF) * tr) >> 8) | (((((p >> 8) & 0xFF) * tg) >> 8) << 8) |
                (((((p >> 16) & 0xFF) * tb) >> 8) << 16) | (((((p >> 24) & 0xFF) * ta) >> 8) << 24);
        }
        return swapRedBlue ? (p & 0xFF00FF00u) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF) : p;
    };
    // A finished sample over what is there, or over the opaque under colour: what lies under keeps
    // 255 - alpha of itself (rounded), which is all of it under nothing.
    auto blendOne = [&](std::uint32_t p, std::uint32_t there) {
        if ((p >> 24) == 255) return p;
        if (under) there = *under;
        if (p == 0) return there;
        const std::uint32_t rest = 255 - (p >> 24);
        return p + scale(there, rest + (rest >> 7));
    };
    // The first of the four pixels a sample inside the raster reads; the others lie right of it and a
    // row of `padded` tiles (or of the raster) below.
    auto nearest = [&](int ix, int iy) {
        if (!tiles.padded) return pixels + std::size_t(iy) * stride + std::size_t(ix);
        constexpr int kLast = FlatTiles::kSide - 1;
        const std::size_t t = std::size_t(iy >> FlatTiles::kShift) * std::size_t(tiles.columns) + std::size_t(ix >> FlatTiles::kShift);
        return tiles.padded + t * (FlatTiles::kPadded * FlatTiles::kPadded) + std::size_t((iy & kLast) * FlatTiles::kPadded + (ix & kLast));
    };
    // One sample at 16.16 raster place (u, v), its four nearest pixels blended by the fractions.
    auto sampleOne = [&](std::uint32_t* d, int x, std::int32_t u, std::int32_t v) {
        const int ix = u >> 16, iy = v >> 16;
        // Wholly outside: the four nearest pixels all lie off the raster.
        if (unsigned(ix + 1) > unsigned(w) || unsigned(iy + 1) > unsigned(h)) {
            if (under) d[x] = *under;
            return;
        }
        const bool inside = ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h;
        std::uint32_t p00, p10, p01, p11;
        if (inside) {
            if (tiles.flat) {
                const std::size_t t = std::size_t(iy >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                      std::size_t(ix >> FlatTiles::kShift);
                if (tiles.flat[t]) {
                    d[x] = blendOne(finish(tiles.colours[t]), d[x]);
                    return;
                }
            }
            const std::uint32_t* r0 = nearest(ix, iy);
            const std::size_t down = tiles.padded ? FlatTiles::kPadded : stride;
            p00 = r0[0], p10 = r0[1], p01 = r0[down], p11 = r0[down + 1];
        } else {
            p00 = texel(ix, iy), p10 = texel(ix + 1, iy), p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
        }
        std::uint32_t p = p00;
        if (p00 != p10 || p00 != p01 || p00 != p11) {
            const std::uint32_t fx = (std::uint32_t(u) >> 8) & 0xFF, fy = (std::uint32_t(v) >> 8) & 0xFF;
            p = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
        }
        d[x] = blendOne(finish(p), d[x]);
    };
#ifdef __SSE2__
    // Four samples of a row whose nearest pixels all lie on the raster, each channel in 16 bits: the same
    // arithmetic as one sample at a time, so that either way gives the very same pixels.
    const __m128i zero = _mm_setzero_si128(), n256 = _mm_set1_epi16(256), n255 = _mm_set1_epi16(255),
                  n128 = _mm_set1_epi16(128), fraction = _mm_set1_epi32(0xFF);
    const __m128i tint = _mm_setr_epi16(short(tr), short(tg), short(tb), short(ta), short(tr), short(tg), short(tb), short(ta));
    auto fourInside = [&](std::uint32_t* d, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv) {
        __m128i top[4], bottom[4];
        const std::size_t down = tiles.padded ? FlatTiles::kPadded : stride;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t* r0 = nearest((u + i * du) >> 16, (v + i * dv) >> 16);
            top[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
            bottom[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + down));
        }
        const __m128i us = _mm_add_epi32(_mm_set1_epi32(u), _mm_setr_epi32(0, du, 2 * du, 3 * du));
        const __m128i vs = _mm_add_epi32(_mm_set1_epi32(v), _mm_setr_epi32(0, dv, 2 * dv, 3 * dv));
        const __m128i f = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(us, 8), fraction),
                                          _mm_and_si128(_mm_srli_epi32(vs, 8), fraction));
        const __m128i fx = _mm_unpacklo_epi16(f, f), fy = _mm_unpackhi_epi16(f, f);
        const __m128i dst = under ? _mm_set1_epi32(int(*under)) : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        auto mix = [&](__m128i p, __m128i q, __m128i weight) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(n256, weight)), _mm_mullo_epi16(q, weight)), 8);
        };
        __m128i out[2];
        for (int k = 0; k < 2; ++k) {
            // Two samples: each pixel's four channels, then the next pixel's.
            const __m128i wx = k ? _mm_unpackhi_epi32(fx, fx) : _mm_unpacklo_epi32(fx, fx);
            const __m128i wy = k ? _mm_unpackhi_epi32(fy, fy) : _mm_unpacklo_epi32(fy, fy);
            const __m128i t = _mm_unpacklo_epi32(top[2 * k], top[2 * k + 1]);
            const __m128i b = _mm_unpacklo_epi32(bottom[2 * k], bottom[2 * k + 1]);
            const __m128i upper = mix(_mm_unpacklo_epi8(t, zero), _mm_unpackhi_epi8(t, zero), wx);
            const __m128i lower = mix(_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero), wx);
            __m128i p = mix(upper, lower, wy);
            if (!plain) p = _mm_srli_epi16(_mm_mullo_epi16(p, tint), 8);
            if (swapRedBlue) p = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            __m128i rest = _mm_sub_epi16(n255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF));
            rest = _mm_add_epi16(rest, _mm_srli_epi16(rest, 7));
            const __m128i there = k ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
            out[k] = _mm_add_epi16(p, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(there, rest), n128), 8));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out[0], out[1]));
    };
#endif
    constexpr int kBlockW = TurnedSamples::kBlockW, kBlockH = TurnedSamples::kBlockH;
    const std::int32_t du = samples.du(), dv = samples.dv();
    for (int by = box.y0; by < box.y1; by += kBlockH)
        for (int bx = box.x0; bx < box.x1; bx += kBlockW) {
            const PixelBox block{bx, by, std::min(bx + kBlockW, box.x1), std::min(by + kBlockH, box.y1)};
            // The inside of a turned picture of broad areas, and what lies past its edges, block by block.
            if (const auto colour = samples.blockColour(block)) {
                const std::uint32_t c = finish(*colour);
                for (int y = block.y0; y < block.y1; ++y) {
                    std::uint32_t* row = target + std::size_t(y) * pitchPixels;
                    if ((c >> 24) == 255 || under) fillPixels(row + block.x0, std::size_t(block.x1 - block.x0), blendOne(c, 0));
                    else if (c != 0)
                        for (int x = block.x0; x < block.x1; ++x) row[x] = blendOne(c, row[x]);
                }
                continue;
            }
            for (int y = block.y0; y < block.y1; ++y) {
                auto u = std::int32_t(samples.u(block.x0, y));
                auto v = std::int32_t(samples.v(block.x0, y));
                std::uint32_t* d = target + std::size_t(y) * pitchPixels;
                int x = block.x0;
#ifdef __SSE2__
                for (; x + 4 <= block.x1; x += 4, u += 4 * du, v += 4 * dv) {
                    // Samples move linearly along the row: the first and the last bound the four.
                    const int ix0 = u >> 16, iy0 = v >> 16, ix3 = (u + 3 * du) >> 16, iy3 = (v + 3 * dv) >> 16;
                    if (std::min(ix0, ix3) < 0 || std::min(iy0, iy3) < 0 || std::max(ix0, ix3) + 1 >= w ||
                        std::max(iy0, iy3) + 1 >= h) {
                        for (int i = 0; i < 4; ++i) sampleOne(d, x + i, u + i * du, v + i * dv);
                        continue;
                    }
                    if (tiles.flat) {
                        auto tileOf = [&](int i) {
                            return std::size_t((v + i * dv) >> (16 + FlatTiles::kShift)) * std::size_t(tiles.columns) +
                                   std::size_t((u + i * du) >> (16 + FlatTiles::kShift));
                        };
                        const std::size_t t0 = tileOf(0), t3 = tileOf(3);
                        // A tile is a square: all four lie in it when the first and the last do.
                        if (t0 == t3 && tiles.flat[t0]) {
                            const std::uint32_t c = finish(tiles.colours[t0]);
                            if ((c >> 24) == 255 || under) fillPixels(d + x, 4, blendOne(c, 0));
                            else
                                for (int i = 0; i < 4; ++i) d[x + i] = blendOne(c, d[x + i]);
                            continue;
                        }
                        // Across tiles of one colour each, the raster's pixels are not needed either.
                        if (const std::size_t t1 = tileOf(1), t2 = tileOf(2);
                            tiles.flat[t0] && tiles.flat[t1] && tiles.flat[t2] && tiles.flat[t3]) {
                            for (int i = 0; i < 4; ++i) d[x + i] = blendOne(finish(tiles.colours[tileOf(i)]), d[x + i]);
                            continue;
                        }
                    }
                    fourInside(d + x, u, v, du, dv);
                }
#endif
                for (; x < block.x1; ++x, u += du, v += dv) sampleOne(d, x, u, v);
            }
        }
}

}  // namespace plat
