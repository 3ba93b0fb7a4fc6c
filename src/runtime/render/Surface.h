#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/PixelView.h"
#include "runtime/render/Color.h"
#include "runtime/render/Geometry.h"

namespace rt {

static_assert(std::endian::native == std::endian::little, "pixels are packed as R,G,B,A bytes");

// An RGBA8 picture. Pixels are stored premultiplied, one 32-bit word each whose bytes in memory are
// R, G, B, A (so a row can be handed to SDL or libpng as RGBA32). Use the straight accessors for
// anything that leaves the rasterizer.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    IRect bounds() const { return {0, 0, width_, height_}; }

    // Premultiplied pixel words, row after row with no padding.
    std::uint32_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t* data() { return pixels_.data(); }

    // Straight colour of one pixel; transparent outside.
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba straight);
    void fill(Rgba straight);
    void fillRect(IRect r, Rgba straight);

    // Straight RGBA bytes (4 per pixel, row after row) for PNG files and tests.
    std::vector<std::uint8_t> toStraightRgba() const;
    // The same into `out` (width x height x 4 bytes), with no copy between.
    void writeStraightRgba(std::uint8_t* out) const;
    static Surface fromStraightRgba(int width, int height, const std::uint8_t* rgba);

    // The pixels as a frame for a window (premultiplied; shown opaque).
    plat::PixelView view() const { return {pixels_.data(), width_, height_, width_ * 4}; }

    static std::uint32_t pack(Rgba straight);  // to a premultiplied word
    static Rgba unpack(std::uint32_t premultiplied);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace rt
