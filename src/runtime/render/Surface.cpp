/*
 * Keeps pixels as premultiplied words and converts at the edges: calls that take or give an Rgba
 * or straight bytes go through pack or unpack, while row and data expose the words themselves.
 */
#include "runtime/render/Surface.h"

#include <algorithm>

namespace rt {

Surface::Surface(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), pack(fill)) {}

std::uint32_t Surface::pack(Rgba s) {
    // Adding 127 rounds to the nearest value. Red 200 at alpha 128 is stored as 100 and unpacks to
    // 199, so a round trip can shift a colour, more so at low alpha.
    auto pm = [&](std::uint8_t c) { return std::uint32_t((c * s.a + 127) / 255); };
    return pm(s.r) | (pm(s.g) << 8) | (pm(s.b) << 16) | (std::uint32_t(s.a) << 24);
}

Rgba Surface::unpack(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    // The clamp matters for words written directly whose colour exceeds their alpha.
    auto un = [&](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un(p & 0xFF), un((p >> 8) & 0xFF), un((p >> 16) & 0xFF), std::uint8_t(a)};
}

Rgba Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return unpack(row(y)[x]);
}

void Surface::setPixel(int x, int y, Rgba straight) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    row(y)[x] = pack(straight);
}

void Surface::fill(Rgba straight) { std::fill(pixels_.begin(), pixels_.end(), pack(straight)); }

void Surface::fillRect(IRect r, Rgba straight) {
    // Clipping first keeps the row pointers inside the picture; x1 and y1 are exclusive.
    r = r.intersect(bounds());
    if (r.empty()) return;
    std::uint32_t v = pack(straight);
    for (int y = r.y0; y < r.y1; ++y) std::fill(row(y) + r.x0, row(y) + r.x1, v);
}

std::vector<std::uint8_t> Surface::toStraightRgba() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    writeStraightRgba(out.data());
    return out;
}

void Surface::writeStraightRgba(std::uint8_t* out) const {
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        Rgba c = unpack(pixels_[i]);
        out[i * 4 + 0] = c.r;
        out[i * 4 + 1] = c.g;
        out[i * 4 + 2] = c.b;
        out[i * 4 + 3] = c.a;
    }
}

Surface Surface::fromStraightRgba(int width, int height, const std::uint8_t* rgba) {
    // Negative sizes become 0 here, so nothing is then read from `rgba`.
    Surface s(width, height);
    for (std::size_t i = 0; i < s.pixels_.size(); ++i) {
        const std::uint8_t* p = rgba + i * 4;
        s.pixels_[i] = pack({p[0], p[1], p[2], p[3]});
    }
    return s;
}

}  // namespace rt
