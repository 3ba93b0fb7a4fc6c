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
class BitmapData {
public:
    // An opaque picture ignores the alpha of its fill and of set pixels. Sizes below 1 are made 1 pixel,
    // sizes above 8192 are capped, as the phone runtime refused them.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

    std::uint32_t getPixel32(int x, int y) const;  // 0 outside the picture
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& area, std::uint32_t argb);
    std::uint8_t* pixels() { return pixels_.data(); }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::size_t byteSize() const { return pixels_.size(); }

    // Draws a display object (and its subtree) into this picture through the matrix, as the renderer
    // paints it; with no renderer installed it draws nothing and answers false.
    bool draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const Rectangle* clipRect = nullptr, bool smoothing = false);

    // Releases the pixels; the picture is then 0 x 0.
    void dispose();
    bool disposed() const { return disposed_; }
    // Increases with every change of the pixels, for renderers that cache textures.
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    int width_;
    int height_;
    bool transparent_;
    bool disposed_ = false;
    std::vector<std::uint8_t> pixels_;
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
