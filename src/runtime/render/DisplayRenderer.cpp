/*
 * Walks a display tree depth first and turns each object into canvas calls, multiplying matrices
 * and combining colour transforms on the way down. Each object draws its own content first and
 * then its children, so children land on top. Bitmaps go through a cache of premultiplied surfaces
 * keyed by picture and checked by version, and a separate queue limits how many painted pixels
 * stay held beside those copies. The canvas carries the current matrix, colour and clip, so every
 * change made for one object sits between a save and a restore. The draw hook runs the same walk
 * against a bitmap's own pixels instead of the stage.
 */
#include "runtime/render/DisplayRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Fonts.h"
#include "runtime/Graphics.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rt {

Affine toAffine(const Matrix& m) {
    return {float(m.a), float(m.b), float(m.c), float(m.d), float(m.tx), float(m.ty)};
}

ColorXform toColorXform(const ColorTransform& ct) {
    ColorXform x;
    x.rMul = float(ct.redMultiplier);
    x.gMul = float(ct.greenMultiplier);
    x.bMul = float(ct.blueMultiplier);
    x.aMul = float(ct.alphaMultiplier);
    x.rAdd = float(ct.redOffset);
    x.gAdd = float(ct.greenOffset);
    x.bAdd = float(ct.blueOffset);
    x.aAdd = float(ct.alphaOffset);
    return x;
}

namespace {

// Inverts the linear part, then carries the translation back through it. For a scale of 2 with tx
// 10 the determinant is 4, ia is 0.5 and the new tx is -(0.5 * 10) = -5, so 10 maps back to 0. A
// map that flattens the plane has no inverse and yields all zeros, which sends every point to the
// origin instead of dividing by almost nothing.
Affine inverseOf(const Matrix& m) {
    Affine a = toAffine(m);
    const float det = a.determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float ia = a.d / det, ib = -a.b / det, ic = -a.c / det, id = a.a / det;
    return {ia, ib, ic, id, -(ia * a.tx + ic * a.ty), -(ib * a.tx + id * a.ty)};
}

LineCap capOf(CapsStyle c) {
    switch (c) {
        case CapsStyle::None: return LineCap::None;
        case CapsStyle::Square: return LineCap::Square;
        default: return LineCap::Round;
    }
}

LineJoin joinOf(JointStyle j) {
    switch (j) {
        case JointStyle::Bevel: return LineJoin::Bevel;
        case JointStyle::Miter: return LineJoin::Miter;
        default: return LineJoin::Round;
    }
}

// Strokes pass close = false, so an outline gets its closing edge only when the recorded path is
// marked closed. An empty point list gives an empty path, because close() does nothing before a
// move.
Path toPath(const GraphicsItem::Path& p, bool close) {
    Path path;
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        const auto& pt = p.points[i];
        if (i == 0) path.moveTo(float(pt.x), float(pt.y));
        else path.lineTo(float(pt.x), float(pt.y));
    }
    if (close || p.closed) path.close();
    return path;
}

void drawGraphics(const Graphics& g, Canvas& canvas) {
    for (const auto& item : g.items()) {
        if (item.fill) {
            // All contours of the item go into one path, because the even-odd rule can only cut a
            // hole where it sees the inner and outer contour together. Filled one by one, a ring
            // would come out as two solid discs.
            Path all;
            for (const auto& p : item.paths) {
                for (std::size_t i = 0; i < p.points.size(); ++i) {
                    const auto& pt = p.points[i];
                    if (i == 0) all.moveTo(float(pt.x), float(pt.y));
                    else all.lineTo(float(pt.x), float(pt.y));
                }
                if (!p.points.empty()) all.close();
            }
            canvas.fillPath(all, Rgba::fromRgb(item.fill->color, float(item.fill->alpha)), FillRule::EvenOdd);
        }
        // The outline follows the fill so that its inner half covers the fill's edge.
        if (item.line) {
            StrokeStyle style;
            style.width = float(item.line->thickness);
            style.cap = capOf(item.line->caps);
            style.join = joinOf(item.line->joints);
            style.miterLimit = float(item.line->miterLimit);
            const Rgba color = Rgba::fromRgb(item.line->color, float(item.line->alpha));
            for (const auto& p : item.paths) canvas.strokePath(toPath(p, false), style, color);
        }
    }
}

// Painted pictures larger than this let their pixels go once copied: small ones are cheap to keep and
// dear to paint again and again, large ones are the memory.
constexpr long kKeptPixels = 256 * 256;

// Whether a w x h rectangle at the local origin lands inside the canvas's clip.
bool showsIn(const Canvas& canvas, float w, float h) {
    // Takes the bounding box of the four mapped corners, so a rotated picture may pass although
    // only its box touches the clip; the test errs towards drawing. With a clip of x 0 to 100, a
    // picture whose left edge maps to 100.5 still counts, and one at 101 does not.
    const Affine& m = canvas.matrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2 p : {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})}) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // A pixel of room for smoothed edges.
    const IRect& c = canvas.clip();
    return x1 > float(c.x0 - 1) && x0 < float(c.x1 + 1) && y1 > float(c.y0 - 1) && y0 < float(c.y1 + 1);
}

}  // namespace

// Starts from the stage's children under an identity mapping, so a transform on the stage itself
// plays no part. The sweep afterwards keeps the cache from growing with entries whose picture has
// died.
void DisplayRenderer::renderStage(const Stage& stage, Surface& target) {
    Canvas canvas(target);
    canvas.clear(Rgba::fromRgb(stage.color));
    for (const auto& child : stage.children()) draw(*child, canvas, Affine{}, ColorXform{}, false);
    // Pictures no longer alive are let go.
    for (auto it = pictures_.begin(); it != pictures_.end();)
        it = it->second.source.expired() ? pictures_.erase(it) : std::next(it);
}

// Enters at drawContent rather than draw, so the root's visibility, mask and colour transform are
// skipped along with its matrix; its descendants get the full treatment.
void DisplayRenderer::renderTree(const DisplayObject& root, Canvas& canvas, const Affine& toDevice,
                                 const ColorXform& color) {
    canvas.save();
    canvas.setMatrix(toDevice);
    drawContent(root, canvas, color, false);
    canvas.restore();
}

void DisplayRenderer::draw(const DisplayObject& obj, Canvas& canvas, const Affine& parentToDevice,
                           const ColorXform& parentColor, bool asMask) {
    // An object serving as a mask is left out of the normal walk and appears only through the
    // object it masks.
    if (!obj.visible() || (!asMask && obj.isMask())) return;
    const Affine toDevice = parentToDevice * toAffine(obj.matrix());
    const ColorXform color = concat(parentColor, toColorXform(obj.colorTransform()));
    // With multiplier and offset both 0, each alpha comes out 0, and the children inherit that, so
    // the whole subtree can be skipped. Masks are exempt because a shape mask counts drawn area
    // whatever its alpha.
    if (!asMask && color.aMul <= 0 && color.aAdd <= 0) return;

    const auto mask = obj.mask();
    // While a mask is being drawn, masks set on objects inside it are ignored and those objects
    // draw whole. The order below is fixed: content into the layer, then the mask's shape, then
    // popLayer to combine the two.
    if (mask && !asMask) {
        canvas.pushLayer();
        canvas.save();
        canvas.setMatrix(toDevice);
        drawContent(obj, canvas, color, false);
        canvas.restore();
        // The mask stands where it is on the display list, whoever its parent is.
        canvas.pushMask(MaskMode::Shape);
        // Read right to left: mask space to the space shared by both concatenated matrices, from
        // there into the object's own space, then to the device. If the object sits at x 30 there
        // but is drawn at device x 10, a mask at 50 lands at 10 - 30 + 50 = 30, keeping its
        // distance of 20. This holds even when the walk did not begin at the stage.
        const Affine maskToDevice = toDevice * inverseOf(obj.concatenatedMatrix()) * toAffine(mask->concatenatedMatrix());
        canvas.save();
        canvas.setMatrix(maskToDevice);
        // Calls drawContent directly because the mask's own matrix is already part of
        // maskToDevice; going through draw would apply it twice.
        drawContent(*mask, canvas, ColorXform{}, true);
        canvas.restore();
        canvas.popLayer();
        return;
    }
    canvas.save();
    canvas.setMatrix(toDevice);
    drawContent(obj, canvas, color, asMask);
    canvas.restore();
}

// Leaves its colour transform set on the canvas, so a caller that goes on drawing must wrap the
// call in save and restore, as draw and renderTree do.
void DisplayRenderer::drawOwnContent(const DisplayObject& obj, Canvas& canvas, const ColorXform& color) {
    canvas.setColorXform(color);
    if (const Graphics* g = obj.graphicsOrNull(); g && !g->empty()) drawGraphics(*g, canvas);
    if (const Bitmap* bmp = obj.asBitmap()) {
        // A picture wholly outside the clip is neither painted nor copied (a field of buildings off screen).
        const auto& data = bmp->bitmapData();
        if (data && !data->disposed() && showsIn(canvas, float(data->width()), float(data->height())))
            if (const Surface* s = surfaceOf(data)) canvas.drawImage(*s, Affine{}, bmp->smoothing());
    }
    if (obj.asTextField()) drawText(obj, canvas, color);
}

void DisplayRenderer::drawContent(const DisplayObject& obj, Canvas& canvas, const ColorXform& color, bool asMask) {
    drawOwnContent(obj, canvas, color);

    if (const DisplayObjectContainer* c = obj.asContainer()) {
        // Copied by value: matrix() returns a reference into the canvas state, which changes while
        // the children draw.
        const Affine here = canvas.matrix();
        for (const auto& child : c->children()) draw(*child, canvas, here, color, asMask);
    }
}

void DisplayRenderer::drawText(const DisplayObject& obj, Canvas& canvas, const ColorXform& color) {
    const TextField& field = *obj.asTextField();
    const float w = float(field.fieldWidth()), h = float(field.fieldHeight());
    if (field.background) canvas.fillRect(0, 0, w, h, Rgba::fromRgb(field.backgroundColor));
    if (field.border) {
        Path box;
        // The half-pixel inset puts the line on pixel centres: a box 100 wide runs from 0.5 to
        // 99.5 and stays inside the field.
        box.rect(0.5f, 0.5f, w - 1, h - 1);
        StrokeStyle hair;
        hair.width = 0;
        canvas.strokePath(box, hair, Rgba::fromRgb(field.borderColor));
    }
    // Text is clipped to the field's box (its device-space bounding rectangle).
    canvas.save();
    const Affine& m = canvas.matrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}}) {
        const Vec2 d = m.apply(p);
        x0 = std::min(x0, d.x), y0 = std::min(y0, d.y), x1 = std::max(x1, d.x), y1 = std::max(y1, d.y);
    }
    // Rounded outwards so partly covered edge pixels stay drawable: 10.3 to 50.2 becomes 10 to 51.
    canvas.clipDeviceRect({int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))});
    plat::FontEngine& font = fontEngine();
    for (const auto& line : field.layout().lines) {
        if (line.y > h) break;
        for (const auto& run : line.runs) {
            if (run.text.empty()) continue;
            // drawText expects the top of the run's box, so the run's own ascent is taken off the
            // line's baseline. With a line ascent of 20 and a run ascent of 12 the top is 8, and
            // runs of different sizes share one baseline.
            const float top = float(line.y + line.ascent - font.ascent(run.format.size));
            canvas.drawText(font, run.text, run.format.size, float(run.x), top, Rgba::fromRgb(run.format.color),
                            run.format.bold);
            if (run.format.underline) {
                // One sixteenth of the font size but at least 1: size 12 gives 1, size 32 gives 2.
                // The bar starts that same distance below the baseline.
                const float thick = std::max(1.0f, float(run.format.size) / 16);
                canvas.fillRect(float(run.x), float(line.y + line.ascent) + thick, float(run.width), thick,
                                Rgba::fromRgb(run.format.color));
            }
        }
    }
    if (const auto caret = field.caretRect())
        canvas.fillRect(float(caret->x), float(caret->y), float(caret->width), float(caret->height),
                        Rgba::fromRgb(field.textColor()));
    canvas.restore();
    canvas.setColorXform(color);
}

// Pixels are released before the map is cleared, since the map is the only list of which pictures
// to visit. Pointers obtained from surfaceOf are invalid afterwards.
void DisplayRenderer::forgetPictures() {
    for (auto& [key, picture] : pictures_)
        if (auto data = picture.source.lock(); data && long(data->width()) * long(data->height()) > kKeptPixels)
            data->releasePixels();
    pictures_.clear();
}

// The returned pointer refers into the cache and stays good until its entry is erased; growth of
// the map does not move it. Null means there is nothing to draw.
const Surface* DisplayRenderer::surfaceOf(const std::shared_ptr<BitmapData>& data) {
    if (!data || data->disposed() || data->width() <= 0 || data->height() <= 0) return nullptr;
    auto& entry = pictures_[data.get()];
    // The key is a bare address, which a new picture may reuse after the old one dies, so the weak
    // pointer must still lead to this very object before the version is compared.
    if (entry.source.lock() != data || entry.version != data->version() || entry.surface.empty()) {
        entry.source = data;
        entry.version = data->version();
        // Has to be read before pixels() below, which makes an unpainted picture paint itself and
        // hold bytes.
        const bool painting = data->heldBytes() == 0;  // only a painted picture holds nothing yet
        entry.surface = Surface::fromStraightRgba(data->width(), data->height(), std::as_const(*data).pixels());
        // Drawn from the copy now: a large painted picture need not hold its own pixels beside it, and small
        // ones stay painted only within a budget, the ones painted longest ago going first.
        if (long(data->width()) * long(data->height()) > kKeptPixels) data->releasePixels();
        else if (painting) keepPainted(data);
    }
    return &entry.surface;
}

// The byte count is stored with the entry so that the amount subtracted later equals the amount
// added, whatever the picture holds by then. The budget is 16,777,216 bytes: with pictures of
// 262,144 bytes each, 64 fit and the 65th releases the first. Released pictures still draw from
// their cached surface.
void DisplayRenderer::keepPainted(const std::shared_ptr<BitmapData>& data) {
    constexpr std::size_t kPaintedBudget = 16u << 20;
    painted_.push_back({data, data->heldBytes()});
    paintedBytes_ += data->heldBytes();
    while (paintedBytes_ > kPaintedBudget && !painted_.empty()) {
        if (auto old = painted_.front().picture.lock()) old->releasePixels();
        paintedBytes_ -= painted_.front().bytes;
        painted_.pop_front();
    }
}

void DisplayRenderer::installDrawHook() {
    setDrawHook([](const DrawRequest& req) {
        BitmapData& target = req.target;
        // Begins with the target's present pixels, so the drawing is blended over them rather than
        // replacing them.
        Surface surface = Surface::fromStraightRgba(target.width(), target.height(), target.pixels());
        Canvas canvas(surface);
        if (req.clipRect) {
            const Rectangle& r = *req.clipRect;
            canvas.clipDeviceRect({int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.width)),
                                   int(std::ceil(r.y + r.height))});
        }
        const ColorXform color = req.colorTransform ? toColorXform(*req.colorTransform) : ColorXform{};
        // A renderer per request keeps its picture cache and painted queue from outliving the
        // draw.
        DisplayRenderer renderer;
        renderer.renderTree(req.source, canvas, toAffine(req.matrix), color);
        renderer.forgetPictures();
        const auto rgba = surface.toStraightRgba();
        std::copy(rgba.begin(), rgba.end(), target.pixels());
        target.touch();
    });
}

}  // namespace rt
