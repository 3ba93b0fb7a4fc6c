#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/render/Color.h"
#include "runtime/render/Geometry.h"
#include "runtime/render/Path.h"
#include "runtime/render/Rasterizer.h"
#include "runtime/render/Stroke.h"
#include "runtime/render/Surface.h"

namespace plat {
struct GlyphMask;
class FontEngine;
}

namespace rt {

// What a mask's drawing contributes: Shape counts every drawn area as fully opaque, whatever its
// colour or alpha (the display list's masks); Alpha uses the drawn alpha as coverage.
enum class MaskMode : std::uint8_t { Shape, Alpha };

// Draws into a Surface through a current matrix, colour transform and clip rectangle, with a stack
// of layers for masks and group opacity. The target must outlive the canvas.
class Canvas {
public:
    explicit Canvas(Surface& target);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    Surface& target() { return target_; }

    // --- state: matrix, colour transform and clip, saved and restored together
    void save();
    void restore();
    const Affine& matrix() const { return state_.matrix; }
    void setMatrix(const Affine& m) { state_.matrix = m; }
    void transform(const Affine& m) { state_.matrix = state_.matrix * m; }  // m applies first
    void translate(float x, float y) { transform(Affine::translation(x, y)); }
    void scale(float sx, float sy) { transform(Affine::scaling(sx, sy)); }
    void rotate(float radians) { transform(Affine::rotation(radians)); }
    const ColorXform& colorXform() const { return state_.color; }
    void setColorXform(const ColorXform& c) { state_.color = c; }
    void concatColorXform(const ColorXform& c) { state_.color = concat(state_.color, c); }
    // Narrows the clip to a device-pixel rectangle.
    void clipDeviceRect(const IRect& r) { state_.clip = state_.clip.intersect(r); }
    const IRect& clip() const { return state_.clip; }

    // --- drawing (colours are straight; the colour transform applies to each)
    // Replaces every pixel of the current layer inside the clip.
    void clear(Rgba color = {});
    void fillPath(const Path& path, Rgba color, FillRule rule = FillRule::NonZero);
    void strokePath(const Path& path, const StrokeStyle& style, Rgba color);
    void fillRect(float x, float y, float w, float h, Rgba color);
    void fillRoundRect(float x, float y, float w, float h, float rx, float ry, Rgba color);
    void fillCircle(float cx, float cy, float r, Rgba color);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba color);
    // The image's pixel (0,0)-(w,h) placed through imageToLocal, then the canvas matrix. Smoothing
    // samples bilinearly, otherwise the nearest pixel. A source rectangle draws part of it.
    void drawImage(const Surface& image, const Affine& imageToLocal = {}, bool smooth = true);
    void drawImageRect(const Surface& image, const IRect& source, const Affine& imageToLocal, bool smooth);
    // A path filled with an image, repeated over the plane (the image's own coordinates map through
    // imageToLocal).
    void fillPathWithImage(const Path& path, const Surface& image, const Affine& imageToLocal, bool smooth,
                           FillRule rule = FillRule::NonZero);
    // Rendered text: the mask's top left at local (x, y), tinted with the colour. Pure translations
    // snap to whole pixels so text stays sharp.
    void drawGlyphMask(const plat::GlyphMask& mask, float x, float y, Rgba color);
    // One line of text, its box's top left at local (x, y) (the baseline lies ascent(size) below).
    void drawText(plat::FontEngine& font, std::string_view utf8, int size, float x, float y, Rgba color,
                  bool bold = false);

    // --- layers
    // Later drawing goes to a fresh transparent layer; popLayer composites it with `opacity`.
    void pushLayer(float opacity = 1);
    // Later drawing goes to the top layer's mask; popLayer then shows the layer only where the mask
    // was drawn. Calling it without a layer pushes one.
    void pushMask(MaskMode mode = MaskMode::Shape);
    // Composites the top layer (through its mask, if any) into what lies below it.
    void popLayer();
    int layerDepth() const { return int(layers_.size()); }

    // Curve flattening tolerance in device pixels.
    void setTolerance(float px) { tolerance_ = std::max(0.01f, px); }

private:
    struct State {
        Affine matrix;
        ColorXform color;
        IRect clip;
    };
    struct Layer {
        std::unique_ptr<Surface> content;
        IRect dirty;
        std::unique_ptr<Surface> mask;
        IRect maskDirty;
        float opacity = 1;
        MaskMode mode = MaskMode::Shape;
        bool drawingMask = false;
    };

    Surface& drawTarget();
    void markDirty(const IRect& r);
    bool maskShapeMode() const;
    // Colour as it reaches the target: transformed, premultiplied (opaque white for shape masks).
    std::uint32_t paintColor(Rgba color) const;
    void fillRaster(FillRule rule, std::uint32_t premultiplied);
    template <class Sampler>
    void fillRasterSampled(FillRule rule, const Affine& deviceToSource, Sampler& sampler);
    void drawSource(const Surface& image, const IRect& source, const Affine& imageToLocal, bool smooth,
                    bool repeat, const Path* clipPath, FillRule rule);
    std::unique_ptr<Surface> acquire();
    void release(std::unique_ptr<Surface> s, const IRect& dirty);

    Surface& target_;
    State state_;
    std::vector<State> saved_;
    std::vector<Layer> layers_;
    std::vector<std::unique_ptr<Surface>> pool_;
    Rasterizer raster_;
    PolygonSet polys_;
    float tolerance_ = 0.1f;
};

}  // namespace rt
