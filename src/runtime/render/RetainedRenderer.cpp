#include "runtime/render/RetainedRenderer.h"

#include <cmath>
#include <cstring>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/PixelOps.h"

namespace rt {

namespace {

// Rasters larger than this many times the stage are baked only where they show.
constexpr float kWholeBakeLimit = 4.0f;
// A settled object whose sub-pixel offset moved by more than this is baked again at its true place.
constexpr float kSubPixelSlack = 1.0f / 16;
// Rasters not drawn for this many frames are let go.
constexpr std::uint64_t kKeepFrames = 48;

IRect toIRect(const plat::PixelRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }
plat::PixelRect toPixelRect(const IRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

IRect outerPixels(const Rectangle& r) {
    return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.width)),
            int(std::ceil(r.y + r.height))};
}

Matrix toMatrix(const Affine& a) { return {a.a, a.b, a.c, a.d, a.tx, a.ty}; }

bool nearZero(float v) { return std::fabs(v) < 1e-6f; }

// A tint is a colour transform that only scales channels down: the compositor can apply it.
bool isTint(const ColorXform& c) {
    auto unit = [](float m) { return m >= 0 && m <= 1; };
    return c.rAdd == 0 && c.gAdd == 0 && c.bAdd == 0 && c.aAdd == 0 && unit(c.rMul) && unit(c.gMul) &&
           unit(c.bMul) && unit(c.aMul);
}

bool sameColor(const ColorXform& x, const ColorXform& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The target rectangle of a mask that is one filled upright rectangle and nothing else, if it is one.
std::optional<IRect> uprightRectMask(const DisplayObject& mask, const Affine& toTarget) {
    if (const auto* c = mask.asContainer(); c && c->numChildren() > 0) return std::nullopt;
    if (mask.asBitmap() || mask.asTextField()) return std::nullopt;
    const Graphics* g = mask.graphicsOrNull();
    if (!g || g->items().size() != 1 || !nearZero(toTarget.b) || !nearZero(toTarget.c)) return std::nullopt;
    const GraphicsItem& item = g->items().front();
    if (!item.fill || item.line || item.paths.size() != 1) return std::nullopt;
    const auto& pts = item.paths.front().points;
    if (pts.size() < 4 || pts.size() > 5) return std::nullopt;
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    for (const Point& p : pts)
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
    const Vec2 a = toTarget.apply({float(x0), float(y0)}), b = toTarget.apply({float(x1), float(y1)});
    return IRect{int(std::lround(std::min(a.x, b.x))), int(std::lround(std::min(a.y, b.y))),
                 int(std::lround(std::max(a.x, b.x))), int(std::lround(std::max(a.y, b.y)))};
}

// Everything in a subtree that can change what it shows, folded into one number.
class SubtreeHash {
public:
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001B3ull;
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
    void object(const DisplayObject& o) {
        add(&o);
        const Matrix m = o.matrix();
        add(m);
        const ColorTransform ct = o.colorTransform();
        add(ct);
        add(o.visible());
        if (const Graphics* g = o.graphicsOrNull()) add(g->version());
        if (const TextField* t = o.asTextField()) {
            add(t->version());
            add(t->fieldWidth()), add(t->fieldHeight());
            add(t->border), add(t->borderColor), add(t->background), add(t->backgroundColor);
        }
        if (const Bitmap* b = o.asBitmap()) {
            const auto& data = b->bitmapData();
            add(data.get());
            if (data) add(data->version()), add(data->disposed());
            add(b->smoothing());
        }
        if (const auto& mask = o.mask()) object(*mask);
        if (const auto* c = o.asContainer()) {
            add(c->numChildren());
            for (const auto& child : c->children()) object(*child);
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

bool RetainedRenderer::Key::operator==(const Key& o) const {
    return content == o.content && source == o.source && a == o.a && b == o.b && c == o.c && d == o.d &&
           sameColor(color, o.color) && region == o.region;
}

bool RetainedRenderer::update(const Stage& stage, const Affine& stageToTarget) {
    ++frame_;
    stageToTarget_ = stageToTarget;
    stageColor_ = stage.color;
    const Vec2 p0 = stageToTarget.apply({0, 0});
    const Vec2 p1 = stageToTarget.apply({float(stage.stageWidth()), float(stage.stageHeight())});
    const IRect stageRect{int(std::lround(std::min(p0.x, p1.x))), int(std::lround(std::min(p0.y, p1.y))),
                          int(std::lround(std::max(p0.x, p1.x))), int(std::lround(std::max(p0.y, p1.y)))};
    const bool stageMoved = !(stageRect == stageRect_);
    stageRect_ = stageRect;

    previous_.swap(quads_);
    quads_.clear();
    for (const auto& child : stage.children()) walk(child, stageToTarget, ColorXform{}, stageRect_);

    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool stale = it->second.owner.expired() || frame_ - it->second.usedIn > kKeepFrames;
        it = stale ? entries_.erase(it) : std::next(it);
    }
    return stageMoved || quads_ != previous_ || frame_ == 1;
}

void RetainedRenderer::compose(plat::Compositor& out) const {
    out.begin(toPixelRect(stageRect_), stageColor_);
    for (const auto& q : quads_) out.draw(q);
    out.end();
}

void RetainedRenderer::walk(const std::shared_ptr<DisplayObject>& obj, const Affine& parentToTarget,
                            const ColorXform& parentColor, IRect clip) {
    if (!obj->visible() || obj->isMask()) return;
    const Affine toTarget = parentToTarget * toAffine(obj->matrix());
    const ColorXform color = concat(parentColor, toColorXform(obj->colorTransform()));
    if (color.aMul <= 0 && color.aAdd <= 0) return;

    if (const auto& mask = obj->mask()) {
        // The mask stands where it is on the display list, whoever its parent is.
        const Affine maskToTarget = stageToTarget_ * toAffine(mask->concatenatedMatrix());
        if (auto rect = uprightRectMask(*mask, maskToTarget)) {
            clip = clip.intersect(*rect);
        } else {
            const auto bounds = mask->boundsWith(toMatrix(maskToTarget), true);
            if (!bounds) return;
            emitSubtree(obj, parentToTarget, parentColor, clip, outerPixels(*bounds));
            return;
        }
        if (clip.empty()) return;
    }
    emitContent(obj, toTarget, color, clip);
    if (const auto* c = obj->asContainer())
        for (const auto& child : c->children()) walk(child, toTarget, color, clip);
}

RetainedRenderer::Entry& RetainedRenderer::entryFor(const std::shared_ptr<DisplayObject>& obj, Slot slot) {
    const std::uint64_t id = (std::uint64_t(reinterpret_cast<std::uintptr_t>(obj.get())) << 1) | std::uint64_t(slot);
    Entry& e = entries_[id];
    if (e.owner.lock() != obj) e = Entry{obj, {}, nullptr};
    e.usedIn = frame_;
    return e;
}

std::shared_ptr<RetainedRenderer::Baked> RetainedRenderer::bake(Surface pixels) {
    ++bakes_;
    auto baked = std::make_shared<Baked>();
    baked->pixels = std::move(pixels);
    bool opaque = true;
    for (int y = 0; y < baked->pixels.height() && opaque; ++y) {
        const std::uint32_t* row = baked->pixels.row(y);
        for (int x = 0; x < baked->pixels.width(); ++x)
            if ((row[x] >> 24) != 255) {
                opaque = false;
                break;
            }
    }
    baked->raster = {++nextId_, baked->pixels.view(), opaque};
    return baked;
}

void RetainedRenderer::push(const Entry& e, int x, int y, const ColorXform& tint, const IRect& clip) {
    const plat::Raster& r = e.baked->raster;
    const IRect at{x, y, x + r.pixels.width, y + r.pixels.height};
    const IRect shown = at.intersect(clip);
    if (shown.empty()) return;
    plat::Quad q;
    q.raster = &r;
    q.rasterId = r.id;
    q.x = x, q.y = y;
    q.red = tint.rMul, q.green = tint.gMul, q.blue = tint.bMul, q.alpha = tint.aMul;
    q.clip = toPixelRect(shown);
    quads_.push_back(q);
}

void RetainedRenderer::emitContent(const std::shared_ptr<DisplayObject>& obj, const Affine& toTarget,
                                   const ColorXform& color, const IRect& clip) {
    Key key;
    if (const Graphics* g = obj->graphicsOrNull(); g && !g->empty()) {
        key.content = g->version();
        key.source = g;
    } else if (const Bitmap* bmp = obj->asBitmap()) {
        const auto& data = bmp->bitmapData();
        if (!data || data->disposed() || data->width() <= 0 || data->height() <= 0) return;
        key.content = data->version() * 2 + (bmp->smoothing() ? 1 : 0);
        key.source = data.get();
    } else if (const TextField* t = obj->asTextField()) {
        SubtreeHash h;
        h.add(t->version()), h.add(t->fieldWidth()), h.add(t->fieldHeight());
        h.add(t->border), h.add(t->borderColor), h.add(t->background), h.add(t->backgroundColor);
        key.content = h.value();
        key.source = t;
    } else {
        return;
    }
    const Affine linear{toTarget.a, toTarget.b, toTarget.c, toTarget.d, 0, 0};
    const auto local = obj->contentBounds(toMatrix(linear), true);
    if (!local) return;
    // One pixel of room on each side for anti-aliased edges and the sub-pixel offset.
    IRect region = outerPixels(*local);
    region = {region.x0 - 1, region.y0 - 1, region.x1 + 1, region.y1 + 1};
    const int shiftX = int(std::floor(toTarget.tx)), shiftY = int(std::floor(toTarget.ty));
    const IRect placed{region.x0 + shiftX, region.y0 + shiftY, region.x1 + shiftX, region.y1 + shiftY};
    if (placed.intersect(clip).empty()) return;
    const float area = float(region.width()) * float(region.height());
    const float stageArea = float(stageRect_.width()) * float(stageRect_.height());
    if (area > kWholeBakeLimit * stageArea) {
        const IRect shown = placed.intersect(clip);
        region = {shown.x0 - shiftX, shown.y0 - shiftY, shown.x1 - shiftX, shown.y1 - shiftY};
    }

    key.a = linear.a, key.b = linear.b, key.c = linear.c, key.d = linear.d;
    const bool tinted = isTint(color);
    key.color = tinted ? ColorXform{} : color;
    key.region = region;

    Entry& e = entryFor(obj, Slot::Content);
    const float fx = toTarget.tx - float(shiftX), fy = toTarget.ty - float(shiftY);
    const bool settled = e.lastX == toTarget.tx && e.lastY == toTarget.ty;
    const bool offsetMoved = std::fabs(fx - e.fracX) > kSubPixelSlack || std::fabs(fy - e.fracY) > kSubPixelSlack;
    if (!e.baked || !(e.key == key) || (settled && offsetMoved)) {
        Surface pixels(region.width(), region.height());
        Canvas canvas(pixels);
        canvas.setMatrix({linear.a, linear.b, linear.c, linear.d, fx - float(region.x0), fy - float(region.y0)});
        painter_.drawOwnContent(*obj, canvas, key.color);
        e.baked = bake(std::move(pixels));
        e.key = key;
        e.fracX = fx, e.fracY = fy;
    }
    e.lastX = toTarget.tx, e.lastY = toTarget.ty;
    // A moving object keeps its raster and lands on the nearest whole pixel to where it would be drawn.
    const int x = int(std::lround(toTarget.tx - e.fracX)) + region.x0;
    const int y = int(std::lround(toTarget.ty - e.fracY)) + region.y0;
    push(e, x, y, tinted ? color : ColorXform{}, clip);
}

void RetainedRenderer::emitSubtree(const std::shared_ptr<DisplayObject>& obj, const Affine& parentToTarget,
                                   const ColorXform& parentColor, const IRect& clip, const IRect& maskBounds) {
    const IRect region = maskBounds.intersect(clip);
    if (region.empty()) return;
    SubtreeHash h;
    h.object(*obj);
    h.add(parentToTarget);
    h.add(parentColor);
    Key key;
    key.content = h.value();
    key.source = obj.get();
    key.region = region;
    Entry& e = entryFor(obj, Slot::Subtree);
    if (!e.baked || !(e.key == key)) {
        Surface pixels(region.width(), region.height());
        Canvas canvas(pixels);
        painter_.renderObject(*obj, canvas, Affine::translation(-float(region.x0), -float(region.y0)) * parentToTarget,
                              parentColor);
        e.baked = bake(std::move(pixels));
        e.key = key;
    }
    push(e, region.x0, region.y0, ColorXform{}, clip);
}

void SurfaceCompositor::begin(const plat::PixelRect& stage, std::uint32_t stageRgb) {
    target_.fill(Rgba{0, 0, 0, 255});
    target_.fillRect(toIRect(stage).intersect(target_.bounds()), Rgba::fromRgb(stageRgb));
}

void SurfaceCompositor::draw(const plat::Quad& q) {
    if (!q.raster || !q.raster->pixels.pixels) return;
    const plat::PixelView& src = q.raster->pixels;
    const IRect at{q.x, q.y, q.x + src.width, q.y + src.height};
    const IRect r = at.intersect(toIRect(q.clip)).intersect(target_.bounds());
    if (r.empty()) return;
    auto channel = [](float m) { return std::uint32_t(std::lround(std::clamp(m, 0.0f, 1.0f) * 256)); };
    const std::uint32_t ar = channel(q.red * q.alpha), ag = channel(q.green * q.alpha), ab = channel(q.blue * q.alpha),
                        aa = channel(q.alpha);
    const bool plain = ar == 256 && ag == 256 && ab == 256 && aa == 256;
    for (int y = r.y0; y < r.y1; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) +
                                                               std::size_t(y - q.y) * std::size_t(src.pitch)) +
                        (r.x0 - q.x);
        std::uint32_t* d = target_.row(y) + r.x0;
        for (int x = 0; x < r.width(); ++x) {
            std::uint32_t p = s[x];
            if (!plain) {
                p = ((((p & 0xFF) * ar) >> 8)) | (((((p >> 8) & 0xFF) * ag) >> 8) << 8) |
                    (((((p >> 16) & 0xFF) * ab) >> 8) << 16) | (((((p >> 24) & 0xFF) * aa) >> 8) << 24);
            }
            d[x] = px::over(p, d[x]);
        }
    }
}

}  // namespace rt
