#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

namespace rt {

class DisplayObject;

// A picture in memory: width x height pixels of straight (not premultiplied) RGBA, 4 bytes each, row by
// row from the top. Shared between Bitmaps through std::shared_ptr. Colours are given as 0xAARRGGBB.
// A painted picture makes its pixels when they are first read and may let them go again while it is
// unchanged, since painting again gives the same pixels.
class BitmapData {
public:
    // Writes the picture's straight RGBA into `pixels` (width x height x 4 bytes, transparent black).
    using Painter = std::function<void(std::uint8_t* pixels)>;

    // An opaque picture ignores the alpha of its fill and of set pixels. Sizes below 1 are made 1 pixel,
    // sizes above 8192 are capped, as the phone runtime refused them.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);
    // A transparent picture whose pixels `paint` makes when they are needed.
    static std::shared_ptr<BitmapData> painted(int width, int height, Painter paint);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

    std::uint32_t getPixel32(int x, int y) const;  // 0 outside the picture
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& area, std::uint32_t argb);
    std::uint8_t* pixels() { return ensurePixels(); }
    const std::uint8_t* pixels() const { return ensurePixels(); }
    std::size_t byteSize() const { return disposed_ ? 0 : std::size_t(width_) * std::size_t(height_) * 4; }
    // Bytes of pixels held now (a painted picture holds none until read).
    std::size_t heldBytes() const { return pixels_.size(); }
    // Lets a painted, unchanged picture's pixels go until they are read again; false for any other.
    bool releasePixels();

    // Draws a display object (and its subtree) into this picture through the matrix, as the renderer
    // paints it; with no renderer installed it draws nothing and answers false.
    bool draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const Rectangle* clipRect = nullptr, bool smoothing = false);

    // Releases the pixels; the picture is then 0 x 0.
    void dispose();
    bool disposed() const { return disposed_; }
    // Increases with every change of the pixels, for renderers that cache textures.
    std::uint64_t version() const { return version_; }
    // Marks the pixels changed; a painted picture is then one like any other.
    void touch() {
        ++version_;
        painter_ = nullptr;
    }

private:
    std::uint8_t* ensurePixels() const;

    int width_;
    int height_;
    bool transparent_;
    bool disposed_ = false;
    mutable std::vector<std::uint8_t> pixels_;
    Painter painter_;
    std::uint64_t version_ = 0;
};

// The renderer's entry for BitmapData::draw. The render module installs it; it is process-wide
// because the renderer is a pure function of its inputs.
struct DrawRequest {
    BitmapData& target;
    const DisplayObject& source;
    Matrix matrix;
    const ColorTransform* colorTransform;
    const Rectangle* clipRect;
    bool smoothing;
};
using DrawHook = std::function<void(const DrawRequest&)>;
void setDrawHook(DrawHook hook);
const DrawHook& drawHook();

}  // namespace rt
