#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "runtime/render/Canvas.h"

namespace rt {

class BitmapData;
class DisplayObject;
class Stage;
struct Matrix;
struct ColorTransform;

// Paints a display tree onto a canvas: transforms, colour transforms, alpha, masks, vector drawings,
// bitmaps and text fields. Keeps premultiplied copies of the bitmaps it has drawn, refreshed when a
// picture changes and dropped when it is gone. Painted pictures it makes paint keep their pixels within
// a budget (large ones not at all), so a long game does not keep every picture it ever showed.
class DisplayRenderer {
public:
    // The whole stage into a surface of the stage's size, cleared to the stage colour first.
    void renderStage(const Stage& stage, Surface& target);
    // One subtree, its own space mapped to device pixels by `toDevice` (its own transform not applied).
    void renderTree(const DisplayObject& root, Canvas& canvas, const Affine& toDevice, const ColorXform& color);
    // One object with its own transform, mask and subtree, under its parent's mapping and colour.
    void renderObject(const DisplayObject& obj, Canvas& canvas, const Affine& parentToDevice,
                      const ColorXform& parentColor) {
        draw(obj, canvas, parentToDevice, parentColor, false);
    }
    // Only the object's own drawing, bitmap or text (not its children), through the canvas's matrix.
    void drawOwnContent(const DisplayObject& obj, Canvas& canvas, const ColorXform& color);

    // Lets go of the premultiplied copies of pictures (a renderer that only bakes needs them no longer),
    // and large painted pictures let their own pixels go until they are drawn again.
    void forgetPictures();

    // Makes BitmapData::draw paint through a renderer of its own.
    static void installDrawHook();

private:
    void draw(const DisplayObject& obj, Canvas& canvas, const Affine& toDevice, const ColorXform& color,
              bool asMask);
    void drawContent(const DisplayObject& obj, Canvas& canvas, const ColorXform& color, bool asMask);
    void drawText(const DisplayObject& obj, Canvas& canvas, const ColorXform& color);
    const Surface* surfaceOf(const std::shared_ptr<BitmapData>& data);
    void keepPainted(const std::shared_ptr<BitmapData>& data);

    struct CachedPicture {
        std::weak_ptr<BitmapData> source;
        std::uint64_t version = 0;
        Surface surface;
    };
    std::unordered_map<const BitmapData*, CachedPicture> pictures_;
    // Small painted pictures this renderer had painted, oldest first, and their bytes.
    struct Painted {
        std::weak_ptr<BitmapData> picture;
        std::size_t bytes = 0;
    };
    std::deque<Painted> painted_;
    std::size_t paintedBytes_ = 0;
};

Affine toAffine(const Matrix& m);
ColorXform toColorXform(const ColorTransform& ct);

}  // namespace rt
