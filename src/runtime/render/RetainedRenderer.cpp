#include "runtime/render/RetainedRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/PixelOps.h"
#include "platform/TurnedDraw.h"

namespace rt {

namespace {

// Rasters larger than this many times the stage are baked only where they show.
constexpr float kWholeBakeLimit = 4.0f;
// A settled object whose sub-pixel offset moved by more than this is baked again at its true place.
constexpr float kSubPixelSlack = 1.0f / 16;
// A container drawn as this many quads or more, unchanged for this many frames, is drawn as one raster.
constexpr std::size_t kFlattenQuads = 3;
constexpr int kFlattenAfterFrames = 12;
// At most this many layers are drawn whole in one frame: a screen that settles at once would otherwise
// hold all their pixels, and their textures' making, at the same moment.
constexpr int kFlattensPerFrame = 2;
// Rasters not drawn for this many frames are let go.
constexpr std::uint64_t kKeepFrames = 48;
// How many rasters one object keeps, and the largest one kept while another shows.
constexpr std::size_t kMaxVariants = 48;
constexpr int kSpareVariantPixels = 256 * 256;
// A raster drawn turned may be scaled by this much at most: larger it would blur, smaller alias.
constexpr float kMaxTurnedGrowth = 1.0f + 1.0f / 64;
constexpr float kMinTurnedScale = 0.5f;
// An object drawn turned that holds its turn and scale for this many frames is baked for them (a frame
// drawn twice between ticks is no reason to).
constexpr int kSettleFrames = 6;
constexpr int kInkBandRows = 8;

IRect toIRect(const plat::PixelBox& r) { return {r.x0, r.y0, r.x1, r.y1}; }
plat::PixelBox toPixelBox(const IRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// Past this many areas, or this share of the stage, one whole frame costs less than the parts.
constexpr std::size_t kMaxAreas = 32;
constexpr double kWholeShare = 0.9;
// Two areas whose union wastes no more than this many pixels are drawn as one.
constexpr long kMergeSlack = 48 * 48;

long areaOf(const IRect& r) { return r.empty() ? 0 : long(r.width()) * long(r.height()); }

std::size_t hashQuad(const plat::Quad& q) {
    std::size_t h = std::hash<std::uint64_t>{}(q.rasterId);
    for (int v : {q.x, q.y, q.clip.x0, q.clip.y0, q.clip.x1, q.clip.y1}) h = h * 1000003u ^ std::size_t(unsigned(v));
    return h;
}

// The quads of a frame under one hash, sorted by hash and then index: in the order they were drawn.
template <class ByHash>
auto sameHash(const ByHash& byHash, std::size_t hash) {
    return std::equal_range(byHash.begin(), byHash.end(), std::pair<std::size_t, std::size_t>{hash, 0},
                            [](const auto& x, const auto& y) { return x.first < y.first; });
}

// Pixel coordinates from any number: far-off, infinite or undefined places clamp instead of overflowing.
int toPixel(double v) {
    constexpr double kLimit = 1 << 28;
    return std::isnan(v) ? 0 : int(std::clamp(v, -kLimit, kLimit));
}

IRect outerPixels(const Rectangle& r) {
    return {toPixel(std::floor(r.x)), toPixel(std::floor(r.y)), toPixel(std::ceil(r.x + r.width)),
            toPixel(std::ceil(r.y + r.height))};
}

// A map that places things somewhere a frame can show: finite and not absurdly far or large.
bool placeable(const Affine& m) {
    for (float v : {m.a, m.b, m.c, m.d})
        if (!(std::fabs(v) < 1e5f)) return false;
    return std::fabs(m.tx) < 1e7f && std::fabs(m.ty) < 1e7f;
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

bool sameLinear(const Affine& x, const Affine& y) { return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d; }

// The largest and smallest stretch of a linear map (its singular values).
std::pair<float, float> stretches(const Affine& m) {
    const double e = double(m.a) * m.a + double(m.b) * m.b + double(m.c) * m.c + double(m.d) * m.d;
    const double det = std::fabs(double(m.a) * m.d - double(m.b) * m.c);
    const double big = std::sqrt((e + std::sqrt(std::max(0.0, e * e - 4 * det * det))) / 2);
    return {float(big), big > 0 ? float(det / big) : 0.0f};
}

// The target rectangle of a drawing item that is one filled upright rectangle without a line.
std::optional<IRect> uprightRect(const GraphicsItem& item, const Affine& toTarget) {
    if (!item.fill || item.line || item.paths.size() != 1 || !nearZero(toTarget.b) || !nearZero(toTarget.c))
        return std::nullopt;
    const auto& pts = item.paths.front().points;
    if (pts.size() < 4 || pts.size() > 5) return std::nullopt;
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    for (const Point& p : pts)
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
    const Vec2 a = toTarget.apply({float(x0), float(y0)}), b = toTarget.apply({float(x1), float(y1)});
    return IRect{toPixel(std::round(std::min(a.x, b.x))), toPixel(std::round(std::min(a.y, b.y))),
                 toPixel(std::round(std::max(a.x, b.x))), toPixel(std::round(std::max(a.y, b.y)))};
}

// Whether every item of a drawing is an upright solid rectangle (backgrounds, bars, curtains).
bool allUprightRects(const Graphics& g, const Affine& toTarget) {
    for (const auto& item : g.items())
        if (!uprightRect(item, toTarget)) return false;
    return !g.items().empty();
}

// The same for a mask, which must have nothing else in it.
std::optional<IRect> uprightRectMask(const DisplayObject& mask, const Affine& toTarget) {
    if (const auto* c = mask.asContainer(); c && c->numChildren() > 0) return std::nullopt;
    if (mask.asBitmap() || mask.asTextField()) return std::nullopt;
    const Graphics* g = mask.graphicsOrNull();
    if (!g || g->items().size() != 1) return std::nullopt;
    return uprightRect(g->items().front(), toTarget);
}

// Everything in a subtree that can change what it shows, folded into one number.
class SubtreeHash {
public:
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, b, 8);
            mix(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, b, n);
        mix(tail ^ (std::uint64_t(n) << 56));
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
    void object(const DisplayObject& o) {
        own(o, o.matrix());
        if (const auto& mask = o.mask()) object(*mask);
        if (const auto* c = o.asContainer()) {
            add(c->numChildren());
            for (const auto& child : c->children()) object(*child);
        }
    }
    // The object's own state, not its mask's or children's.
    void own(const DisplayObject& o, const Matrix& m) {
        add(&o);
        add(m);
        const ColorTransform ct = o.colorTransform();
        add(ct);
        add(o.visible());
        content(o);
    }
    // What the object's own drawing, text or picture is, without where it stands.
    void content(const DisplayObject& o) {
        if (const Graphics* g = o.graphicsOrNull()) add(g->version());
        if (const TextField* t = o.asTextField()) {
            const double box[] = {double(t->version()), t->fieldWidth(), t->fieldHeight()};
            add(box);
            add((std::uint64_t(t->borderColor) << 32) | (std::uint64_t(t->backgroundColor) << 4) |
                (t->border ? 2u : 0u) | (t->background ? 1u : 0u));
        }
        if (const Bitmap* b = o.asBitmap()) {
            const auto& data = b->bitmapData();
            add(data.get());
            if (data) add(data->version() * 4 + (data->disposed() ? 2 : 0) + (b->smoothing() ? 1 : 0));
        }
    }
    std::uint64_t value() const { return h_; }

private:
    void mix(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// Found again at another turn: the same raster in the same tint.
bool sameButTurn(const plat::Quad& a, const plat::Quad& b) {
    return a.rasterId == b.rasterId && a.mapped && b.mapped && a.red == b.red && a.green == b.green &&
           a.blue == b.blue && a.alpha == b.alpha;
}

}  // namespace

bool RetainedRenderer::Key::operator==(const Key& o) const {
    return content == o.content && source == o.source && a == o.a && b == o.b && c == o.c && d == o.d &&
           sameColor(color, o.color) && region == o.region;
}

bool RetainedRenderer::update(const Stage& stage, const Affine& stageToTarget, double belowStage) {
    ++frame_;
    stageToTarget_ = stageToTarget;
    const bool recoloured = stageColor_ != stage.color;
    stageColor_ = stage.color;
    const Vec2 p0 = stageToTarget.apply({0, 0});
    const Vec2 p1 = stageToTarget.apply({float(stage.stageWidth()), float(stage.stageHeight() + belowStage)});
    const IRect stageRect{int(std::lround(std::min(p0.x, p1.x))), int(std::lround(std::min(p0.y, p1.y))),
                          int(std::lround(std::max(p0.x, p1.x))), int(std::lround(std::max(p0.y, p1.y)))};
    const bool stageMoved = !(stageRect == stageRect_);
    stageRect_ = stageRect;

    previous_.swap(quads_);
    quads_.clear();
    flattensLeft_ = kFlattensPerFrame;
    const auto bakedBefore = bakes_;
    for (const auto& child : stage.children()) walk(child, stageToTarget, ColorXform{}, stageRect_, true);
    // The rasters hold what was painted; the painter's own copies of pictures would only double them.
    if (bakes_ != bakedBefore) painter_.forgetPictures();

    // Objects gone or out of sight let their rasters go: large ones at once, small ones after a while.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        const bool stale = e.owner.expired() || frame_ - e.usedIn > kKeepFrames || (e.large && e.usedIn != frame_);
        it = stale ? entries_.erase(it) : std::next(it);
    }
    if (frame_ % kKeepFrames == 0)
        std::erase_if(shared_, [](const auto& kv) { return kv.second.baked.expired() || kv.second.picture.expired(); });
    // Frames built but never composed leave only expired handles behind.
    if (unsent_.size() > 2 * entries_.size() + 256)
        std::erase_if(unsent_, [](const std::weak_ptr<Baked>& w) { return w.expired(); });
    const bool changed = stageMoved || recoloured || quads_ != previous_ || frame_ == 1;
    if (changed) ++picture_;
    whole_ = stageMoved || recoloured || frame_ == 1;
    damage_.clear();
    band_ = Band{};
    if (changed && !whole_) findDamage();
    return changed;
}

// A pixel looks the same in both frames when the same quads cover it in the same order. So every quad
// not found again (or found out of order) marks its place, in the old frame and in the new.
void RetainedRenderer::findDamage() {
    // The last frame's quads by hash, each hash's in the order they were drawn.
    QuadsByHash before;
    before.reserve(previous_.size());
    for (std::size_t j = 0; j < previous_.size(); ++j) before.emplace_back(hashQuad(previous_[j]), j);
    std::sort(before.begin(), before.end());
    const std::size_t none = previous_.size();
    // Its quads drawn turned by raster, in the same way.
    QuadsByHash turnedBefore;
    for (std::size_t j = 0; j < previous_.size(); ++j)
        if (previous_[j].mapped) turnedBefore.emplace_back(std::size_t(previous_[j].rasterId), j);
    std::sort(turnedBefore.begin(), turnedBefore.end());
    std::vector<bool> matched(previous_.size(), false);
    std::vector<std::size_t> matchOf(quads_.size(), none);
    std::vector<Box> boxes;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        const auto& q = quads_[i];
        std::size_t found = none;
        for (auto [it, end] = sameHash(before, hashQuad(q)); it != end && found == none; ++it)
            if (!matched[it->second] && previous_[it->second] == q) found = it->second;
        // A turned picture found again at another turn, in the same tint.
        bool turned = false;
        if (found == none && q.mapped) {
            for (auto [it, end] = sameHash(turnedBefore, std::size_t(q.rasterId)); it != end && !turned; ++it)
                if (!matched[it->second] && sameButTurn(previous_[it->second], q)) found = it->second, turned = true;
        }
        if (found != none) matched[found] = true;
        matchOf[i] = found;
        if (found != none && (!any || found > last)) {
            last = found;
            any = true;
            if (turned) turnedChanges(previous_[found], i, boxes);
            continue;
        }
        boxes.push_back({toIRect(q.clip), true, i});
    }
    for (std::size_t j = 0; j < previous_.size(); ++j)
        if (!matched[j]) boxes.push_back({toIRect(previous_[j].clip), false, j});

    turnedCells_ = std::move(nextTurnedCells_);
    nextTurnedCells_.clear();
    planBand(boxes, matchOf, before, matched);
    const auto areas = mergeAreas(boxes, [](const Box&) { return false; });
    long total = 0;
    for (const auto& a : areas) total += areaOf(a);
    if (areas.size() > kMaxAreas || double(total) > kWholeShare * double(areaOf(stageRect_))) {
        whole_ = true;
        return;
    }
    for (const auto& a : areas) damage_.push_back(toPixelBox(a));
}

void RetainedRenderer::turnedChanges(const plat::Quad& was, std::size_t index, std::vector<Box>& boxes) {
    const plat::Quad& now = quads_[index];
    plat::Quad before = was;
    before.raster = now.raster;  // the same raster, still held
    const plat::TurnedSamples then(before), samples(now);
    // The raster colour all of a quad shows in the part of a cell inside its box (-1: not one colour).
    auto colourIn = [](const plat::Quad& q, const plat::TurnedSamples& s, const IRect& cell) -> std::int64_t {
        const IRect in = cell.intersect(toIRect(q.clip));
        if (in.empty()) return 0;
        const auto c = s.blockColour(toPixelBox(in));
        return c ? std::int64_t(*c) : -1;
    };
    // Cells of the target grid, so that last frame's colours serve again as the colours before.
    constexpr int kW = plat::TurnedSamples::kBlockW, kH = plat::TurnedSamples::kBlockH;
    const IRect all = toIRect(was.clip).unite(toIRect(now.clip));
    auto down = [](int v, int step) { return v >= 0 ? v / step : -((-v + step - 1) / step); };
    TurnedCells cells{now, down(all.x0, kW), down(all.y0, kH), 0, 0, {}};
    cells.columns = down(all.x1 - 1, kW) - cells.x0 + 1, cells.rows = down(all.y1 - 1, kH) - cells.y0 + 1;
    cells.colours.assign(std::size_t(cells.columns) * std::size_t(cells.rows), -1);
    const auto kept = turnedCells_.find(now.rasterId);
    const TurnedCells* last = kept != turnedCells_.end() && kept->second.quad.map == was.map && kept->second.quad.clip == was.clip
                                  ? &kept->second
                                  : nullptr;
    // Cells whose samples all take one colour, the same at both turns over the same part of the cell,
    // show the same pixels; the others changed, as runs along each row of cells.
    for (int row = 0; row < cells.rows; ++row) {
        const int cy = cells.y0 + row;
        int run = -1;
        for (int column = 0; column <= cells.columns; ++column) {
            const int cx = cells.x0 + column;
            bool same = column == cells.columns;
            if (!same) {
                const IRect cell{cx * kW, cy * kH, cx * kW + kW, cy * kH + kH};
                const std::int64_t b = colourIn(now, samples, cell);
                cells.colours[std::size_t(row) * std::size_t(cells.columns) + std::size_t(column)] = b;
                std::int64_t a = -1;
                if (b >= 0) {
                    const int lx = cx - (last ? last->x0 : 0), ly = cy - (last ? last->y0 : 0);
                    if (last && lx >= 0 && ly >= 0 && lx < last->columns && ly < last->rows)
                        a = last->colours[std::size_t(ly) * std::size_t(last->columns) + std::size_t(lx)];
                    else
                        a = colourIn(before, then, cell);
                }
                same = b >= 0 && a == b &&
                       (b == 0 || cell.intersect(toIRect(was.clip)) == cell.intersect(toIRect(now.clip)));
            }
            if (!same && run < 0) run = cx;
            if (same && run >= 0) {
                boxes.push_back({IRect{run * kW, cy * kH, cx * kW, cy * kH + kH}.intersect(all), true, index});
                run = -1;
            }
        }
    }
    nextTurnedCells_.insert_or_assign(now.rasterId, std::move(cells));
}

std::vector<IRect> RetainedRenderer::mergeAreas(const std::vector<Box>& boxes,
                                                const std::function<bool(const Box&)>& skip) const {
    // Each area beside its size: every box is tried against every area, often more than once.
    struct Area {
        IRect rect;
        long size;
    };
    std::vector<Area> areas;
    for (const Box& box : boxes) {
        if (skip(box)) continue;
        IRect b = box.rect.intersect(stageRect_);
        if (b.empty()) continue;
        long size = areaOf(b);
        // Grow into the first area it nearly fills together with; growing may reach earlier ones.
        for (std::size_t i = 0; i < areas.size();) {
            const IRect& a = areas[i].rect;
            const IRect u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
            const long united = long(u.width()) * long(u.height());
            if (united > areas[i].size + size + kMergeSlack) {
                ++i;
                continue;
            }
            const bool within = u == a;
            b = u, size = united;
            areas.erase(areas.begin() + std::ptrdiff_t(i));
            // No two areas left would merge (each was tried against all before it when it was made), so
            // an area that took a box inside it would take nothing more: it only moves last.
            if (within) break;
            i = 0;
        }
        areas.push_back({b, size});
    }
    std::vector<IRect> out;
    out.reserve(areas.size());
    for (const Area& a : areas) out.push_back(a.rect);
    return out;
}

namespace {

bool sameButColour(const plat::Quad& a, const plat::Quad& b) {
    return a.rasterId == b.rasterId && a.x == b.x && a.y == b.y && a.clip == b.clip && a.mapped == b.mapped &&
           (!a.mapped || a.map == b.map);
}

bool inside(const IRect& r, const IRect& box) { return r.intersect(box) == r; }

}  // namespace

void RetainedRenderer::planBand(const std::vector<Box>& boxes, const std::vector<std::size_t>& matchOf,
                                const QuadsByHash& before,
                                const std::vector<bool>& matched) {
    band_ = Band{};
    const std::size_t none = previous_.size();
    // The overlay the backdrop was kept under, by its place among the last frame's quads.
    const std::size_t keptAt = backdropOf_ != 0 && bandAt_ < previous_.size() ? bandAt_ : none;
    // The overlay: the largest quad found again with only its colour changed, or the one kept under
    // last frame, unchanged.
    std::size_t k = quads_.size(), was = none;
    long best = areaOf(stageRect_) / 8;
    for (const Box& b : boxes) {
        if (!b.fresh || areaOf(b.rect) <= best) continue;
        for (auto [it, end] = sameHash(before, hashQuad(quads_[b.index])); it != end; ++it) {
            if (matched[it->second] || !sameButColour(previous_[it->second], quads_[b.index])) continue;
            k = b.index, was = it->second, best = areaOf(b.rect);
            band_.pulsed = true;
            break;
        }
    }
    if (k == quads_.size() && keptAt != none) {
        for (std::size_t i = 0; i < quads_.size(); ++i)
            if (matchOf[i] == keptAt) {
                k = i, was = keptAt;
                break;
            }
    }
    if (k == quads_.size()) return;
    // The backdrop still holds what lies under it when it is the very quad the backdrop was kept under
    // (another of the same raster and box, a second shade over a first, has other quads under it), what
    // lay under it lies under it still and what lay over it over it; else the band is drawn whole and
    // kept afresh.
    bool kept = keptAt != none && was == keptAt;
    for (std::size_t i = 0; kept && i < quads_.size(); ++i)
        if (matchOf[i] != none && (i < k) != (matchOf[i] < was)) kept = false;
    if (!kept && !band_.pulsed) return;
    const IRect box = toIRect(quads_[k].clip).intersect(stageRect_);
    const bool redrawn = band_.pulsed || !kept;
    // Where the band is drawn whole, the changes over the overlay inside it are drawn with it.
    band_.areas = mergeAreas(boxes, [&](const Box& b) {
        if (b.fresh ? b.index == k : b.index == was) return true;
        return redrawn && (b.fresh ? b.index > k : b.index > was) && inside(b.rect, box);
    });
    long total = 0;
    for (const auto& a : band_.areas) total += areaOf(a);
    band_.whole = band_.areas.size() > kMaxAreas || double(total) > kWholeShare * double(areaOf(stageRect_));
    band_.active = true;
    band_.kept = kept;
    band_.index = k;
    band_.box = box;
}

void RetainedRenderer::shown(const plat::Compositor& out) {
    std::erase_if(shownOn_, [&](const auto& s) { return s.first == out.serial(); });
    // A few targets at most are drawn into by one renderer (the window, a screenshot): the oldest goes.
    if (shownOn_.size() >= 4) shownOn_.erase(shownOn_.begin());
    shownOn_.emplace_back(out.serial(), picture_);
}

bool RetainedRenderer::showsTheFrameBefore(const plat::Compositor& out) const {
    return std::any_of(shownOn_.begin(), shownOn_.end(),
                       [&](const auto& s) { return s.first == out.serial() && s.second + 1 == picture_; });
}

void RetainedRenderer::compose(plat::Compositor& out) {
    if (backdropOf_ == out.serial()) backdropOf_ = 0;
    out.begin(toPixelBox(stageRect_), stageColor_);
    for (const auto& q : quads_) out.draw(q);
    out.end();
    handOver(out);
    shown(out);
}

void RetainedRenderer::composeChanges(plat::Compositor& out) {
    overBackdrop_ = false;
    // Drawn from the changes only into a target that shows the frame before: another compositor, or
    // one that missed a frame, is drawn whole.
    if (!showsTheFrameBefore(out)) {
        compose(out);
        return;
    }
    if (band_.active && out.keepsBackdrop()) {
        composeBand(out);
        return;
    }
    if (whole_ || !out.beginPartial(toPixelBox(stageRect_), stageColor_)) {
        compose(out);
        return;
    }
    if (backdropOf_ == out.serial()) backdropOf_ = 0;
    // Area by area, so that a quad in two overlapping areas is never blended twice over itself.
    std::vector<bool> drawn(quads_.size(), false);
    for (const auto& a : damage_) {
        out.area(a);
        const IRect area = toIRect(a);
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            if (toIRect(quads_[i].clip).intersect(area).empty()) continue;
            out.draw(quads_[i]);
            drawn[i] = true;
        }
    }
    for (std::size_t i = 0; i < quads_.size(); ++i)
        if (!drawn[i]) out.keep(quads_[i]);
    out.end();
    handOver(out);
    shown(out);
}

void RetainedRenderer::composeWholeBand(plat::Compositor& out) {
    out.begin(toPixelBox(stageRect_), stageColor_);
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        if (i == band_.index) out.saveBackdrop(toPixelBox(band_.box));
        out.draw(quads_[i]);
    }
    out.end();
    handOver(out);
    shown(out);
    backdropOf_ = out.serial();
    bandAt_ = band_.index;
}

void RetainedRenderer::composeBand(plat::Compositor& out) {
    const bool kept = band_.kept && backdropOf_ == out.serial();
    if (band_.whole || !out.beginPartial(toPixelBox(stageRect_), stageColor_)) {
        composeWholeBand(out);
        return;
    }
    const IRect box = band_.box;
    const std::size_t k = band_.index;
    std::vector<bool> drawn(quads_.size(), false);
    auto drawIn = [&](const IRect& area, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (toIRect(quads_[i].clip).intersect(area).empty()) continue;
            out.draw(quads_[i]);
            drawn[i] = true;
        }
    };
    // Outside the band, changes are drawn as ever; inside, what lies under the overlay is drawn and kept.
    std::vector<IRect> under;
    for (const IRect& a : band_.areas) {
        const IRect in = a.intersect(box);
        if (!in.empty()) under.push_back(in);
        const IRect outside[4] = {{a.x0, a.y0, a.x1, std::min(a.y1, box.y0)},
                                  {a.x0, std::max(a.y0, box.y1), a.x1, a.y1},
                                  {a.x0, std::max(a.y0, box.y0), std::min(a.x1, box.x0), std::min(a.y1, box.y1)},
                                  {std::max(a.x0, box.x1), std::max(a.y0, box.y0), a.x1, std::min(a.y1, box.y1)}};
        for (const IRect& o : outside) {
            if (o.empty()) continue;
            out.area(toPixelBox(o));
            drawIn(o, 0, quads_.size());
        }
    }
    const bool redrawn = band_.pulsed || !kept;
    if (!kept) under = {box};
    for (const IRect& u : under) {
        out.area(toPixelBox(u));
        drawIn(u, 0, k);
        out.saveBackdrop(toPixelBox(u));
        if (!redrawn) drawIn(u, k, quads_.size());
    }
    if (redrawn) {
        overBackdrop_ = kept && out.restoreBackdrop(toPixelBox(box));
        // A backdrop the target no longer fits: the band is drawn whole, and kept afresh.
        if (!overBackdrop_ && kept) {
            out.area(toPixelBox(box));
            drawIn(box, 0, k);
            out.saveBackdrop(toPixelBox(box));
        }
        drawIn(box, k, quads_.size());
    }
    for (std::size_t i = 0; i < quads_.size(); ++i)
        if (!drawn[i]) out.keep(quads_[i]);
    out.end();
    handOver(out);
    shown(out);
    backdropOf_ = out.serial();
    bandAt_ = k;
}

std::uint64_t RetainedRenderer::walk(const std::shared_ptr<DisplayObject>& obj, const Affine& parentToTarget,
                                     const ColorXform& parentColor, IRect clip, bool emit) {
    SubtreeHash h;
    if (!obj->visible() || obj->isMask()) {
        h.add(obj.get());
        return h.value();
    }
    // Where it lands and how it is tinted stand for its own transform and colour, and its parents'.
    h.add(obj.get());
    h.content(*obj);
    const Affine toTarget = parentToTarget * toAffine(obj->matrix());
    const ColorXform color = concat(parentColor, toColorXform(obj->colorTransform()));
    if (color.aMul <= 0 && color.aAdd <= 0) return h.value();
    if (!placeable(toTarget)) return h.value();
    h.add(toTarget), h.add(color), h.add(clip);

    if (const auto& mask = obj->mask()) {
        // The mask stands where it is on the display list, whoever its parent is.
        const Affine maskToTarget = stageToTarget_ * toAffine(mask->concatenatedMatrix());
        if (!placeable(maskToTarget)) return h.value();  // a mask nowhere shows nothing
        h.object(*mask);
        h.add(maskToTarget);
        if (auto rect = uprightRectMask(*mask, maskToTarget)) {
            clip = clip.intersect(*rect);
        } else {
            const auto bounds = mask->boundsWith(toMatrix(maskToTarget), true);
            if (bounds && emit) emitSubtree(obj, parentToTarget, parentColor, clip, outerPixels(*bounds));
            return h.value();
        }
        if (clip.empty()) return h.value();
    }
    const auto* container = obj->asContainer();
    if (!container || container->numChildren() == 0) {
        if (emit) emitContent(obj, toTarget, color, clip);
        return h.value();
    }
    // A container that was drawn whole is only hashed; when it changed, it is walked again for quads.
    Entry& layer = entryFor(obj, Slot::Layer);
    const std::size_t first = quads_.size();
    const bool hashOnly = !emit || layer.flat;
    if (!hashOnly) emitContent(obj, toTarget, color, clip);
    for (const auto& child : container->children()) h.add(walk(child, toTarget, color, clip, !hashOnly));
    const std::uint64_t hash = h.value();
    // A pass that only hashes for a still parent leaves this layer's history alone: were it to record the
    // new hash, the drawing pass that follows in the same frame would take the change for a still frame
    // and show the old raster.
    if (!emit) return hash;
    layer.stableFrames = hash == layer.lastHash ? layer.stableFrames + 1 : 0;
    layer.lastHash = hash;
    if (layer.flat && layer.stableFrames == 0) {
        layer.flat = false;
        // A look shown lately is kept, for a layer that comes back to it (a button's two-state blink).
        std::erase_if(layer.variants, [&](const Variant& v) { return frame_ - v.usedIn > kKeepFrames; });
        emitContent(obj, toTarget, color, clip);
        for (const auto& child : container->children()) walk(child, toTarget, color, clip, true);
    }
    if (layer.flat || layer.stableFrames >= kFlattenAfterFrames) flatten(obj, layer, first, parentToTarget, parentColor);
    return hash;
}

void RetainedRenderer::flatten(const std::shared_ptr<DisplayObject>& obj, Entry& layer, std::size_t first,
                               const Affine& parentToTarget, const ColorXform& parentColor) {
    if (!layer.flat) {
        if (quads_.size() - first < kFlattenQuads || flattensLeft_ <= 0) return;
        --flattensLeft_;
        IRect region;
        for (std::size_t i = first; i < quads_.size(); ++i) {
            const auto& c = quads_[i].clip;
            region = region.unite({c.x0, c.y0, c.x1, c.y1});
        }
        Key key;
        key.content = layer.lastHash;
        key.source = obj.get();
        key.region = region;
        if (!findVariant(layer, key)) {
            Variant& v = newVariant(layer, key);
            v.region = region;
            Surface pixels(region.width(), region.height());
            Canvas canvas(pixels);
            canvas.clipDeviceRect({0, 0, region.width(), region.height()});
            painter_.renderObject(*obj, canvas, Affine::translation(-float(region.x0), -float(region.y0)) * parentToTarget,
                                  parentColor);
            v.baked = bake(std::move(pixels));
            layer.large = layer.large || v.baked->area() > kSpareVariantPixels;
        }
        layer.flat = true;
        quads_.resize(first);
    }
    if (layer.current >= layer.variants.size() || !layer.variants[layer.current].baked) return;
    Variant& v = layer.variants[layer.current];
    v.usedIn = frame_;
    push(v, v.region.x0, v.region.y0, ColorXform{}, v.region);
}

RetainedRenderer::Entry& RetainedRenderer::entryFor(const std::shared_ptr<DisplayObject>& obj, Slot slot) {
    const std::uint64_t id = (std::uint64_t(reinterpret_cast<std::uintptr_t>(obj.get())) << 2) | std::uint64_t(slot);
    Entry& e = entries_[id];
    // Another object at a freed one's address has another owner; comparing owners touches neither.
    if (e.owner.owner_before(obj) || obj.owner_before(e.owner)) {
        e = Entry{};
        e.owner = obj;
    }
    e.usedIn = frame_;
    return e;
}

RetainedRenderer::Variant* RetainedRenderer::findVariant(Entry& e, const Key& key) {
    // Most often the object shows what it showed last frame.
    if (e.current < e.variants.size() && e.variants[e.current].baked && e.variants[e.current].key == key)
        return &e.variants[e.current];
    for (std::size_t i = 0; i < e.variants.size(); ++i)
        if (e.variants[i].baked && e.variants[i].key == key) {
            e.current = i;
            return &e.variants[i];
        }
    return nullptr;
}

RetainedRenderer::Variant* RetainedRenderer::turnableVariant(Entry& e, const Key& key) {
    if (!key.region.empty()) return nullptr;
    const Affine to{key.a, key.b, key.c, key.d, 0, 0};
    Variant* best = nullptr;
    int bestRank = -1;
    for (std::size_t i = 0; i < e.variants.size(); ++i) {
        Variant& v = e.variants[i];
        const Key& k = v.key;
        if (!v.baked || !k.region.empty() || k.content != key.content || k.source != key.source ||
            !sameColor(k.color, key.color))
            continue;
        Affine from;
        if (!Affine{k.a, k.b, k.c, k.d, 0, 0}.invert(from)) continue;
        const auto [most, least] = stretches(to * from);
        if (most > kMaxTurnedGrowth || least < kMinTurnedScale) continue;
        // A raster turned already is taken first (turning another bakes it again), then the look shown
        // last, the likeliest to be near this one.
        const int rank = (v.baked->turning ? 2 : 0) + (i == e.current ? 1 : 0);
        if (rank > bestRank) best = &v, bestRank = rank;
    }
    if (best) e.current = std::size_t(best - e.variants.data());
    return best;
}

bool RetainedRenderer::comesRound(Entry& e, const Affine& linear, long area) const {
    if (area > kSpareVariantPixels) return false;
    std::erase_if(e.turnedLooks, [&](const Entry::Look& l) { return frame_ - l.frame > kKeepFrames; });
    for (const Entry::Look& l : e.turnedLooks)
        if (l.frame != frame_ && sameLinear(linear, Affine{l.a, l.b, l.c, l.d, 0, 0})) return true;
    if (e.turnedLooks.size() < kMaxVariants) e.turnedLooks.push_back({linear.a, linear.b, linear.c, linear.d, frame_});
    return false;
}

RetainedRenderer::Variant& RetainedRenderer::newVariant(Entry& e, const Key& key) {
    // Large rasters are not worth keeping once the object no longer shows them.
    std::erase_if(e.variants, [&](const Variant& v) {
        return v.usedIn != frame_ && (!v.baked || v.baked->area() > kSpareVariantPixels);
    });
    if (e.variants.size() >= kMaxVariants) {
        auto oldest = std::min_element(e.variants.begin(), e.variants.end(),
                                       [](const Variant& a, const Variant& b) { return a.usedIn < b.usedIn; });
        e.variants.erase(oldest);
    }
    e.variants.emplace_back().key = key;
    e.current = e.variants.size() - 1;
    return e.variants.back();
}

std::shared_ptr<RetainedRenderer::Baked> RetainedRenderer::bake(Surface pixels) {
    ++bakes_;
    // A raster let go is told to the compositor at the next compose, so that its copy goes too.
    std::shared_ptr<Baked> baked(new Baked, [retired = retired_](Baked* b) {
        retired->push_back(b->raster.id);
        delete b;
    });
    // Only the painted part is kept: less to blend, and a layer without holes is drawn as a plain copy.
    IRect ink{pixels.width(), pixels.height(), 0, 0};
    bool opaque = true;
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        // Each row from its ends inwards: the ink between them need not be read.
        const std::uint32_t* row = pixels.row(y);
        int from = 0, to = width;
        while (from < width && (row[from] >> 24) == 0) ++from;
        if (from == width) {
            opaque = false;
            continue;
        }
        while ((row[to - 1] >> 24) == 0) --to;
        ink = {std::min(ink.x0, from), std::min(ink.y0, y), std::max(ink.x1, to), std::max(ink.y1, y + 1)};
        opaque = opaque && from == 0 && to == width &&
                 std::all_of(row, row + width, [](std::uint32_t p) { return (p >> 24) == 255; });
    }
    if (ink.empty()) ink = {0, 0, 1, 1};
    if (ink == pixels.bounds()) {
        baked->pixels = std::move(pixels);
    } else {
        Surface kept(ink.width(), ink.height());
        opaque = true;
        for (int y = 0; y < ink.height(); ++y) {
            const std::uint32_t* from = pixels.row(ink.y0 + y) + ink.x0;
            std::copy(from, from + ink.width(), kept.row(y));
            for (int x = 0; x < ink.width() && opaque; ++x) opaque = (from[x] >> 24) == 255;
        }
        baked->pixels = std::move(kept);
        baked->offsetX = ink.x0, baked->offsetY = ink.y0;
    }
    baked->raster = {++nextId_, baked->pixels.view(), opaque, {}};
    unsent_.push_back(baked);
    return baked;
}

void RetainedRenderer::handOver(plat::Compositor& out) {
    for (std::uint64_t id : *retired_) out.forget(id);
    retired_->clear();
    std::erase_if(unsent_, [&](const std::weak_ptr<Baked>& w) {
        const auto b = w.lock();
        if (!b) return true;
        if (b->turning) return true;  // the compositor samples its pixels
        if (!out.holds(b->raster.id)) return false;
        b->pixels = Surface{};
        b->raster.pixels.pixels = nullptr;
        return true;
    });
}

std::uint64_t RetainedRenderer::shareHash(const Key& key, float fx, float fy) {
    SubtreeHash h;
    h.add(key.content), h.add(key.source), h.add(key.a), h.add(key.b), h.add(key.c), h.add(key.d);
    h.add(key.color), h.add(fx), h.add(fy);
    return h.value();
}

std::shared_ptr<RetainedRenderer::Baked> RetainedRenderer::sharedRaster(const Key& key,
                                                                         const std::shared_ptr<BitmapData>& data,
                                                                         float fx, float fy, const IRect& region) {
    const auto it = shared_.find(shareHash(key, fx, fy));
    if (it == shared_.end()) return nullptr;
    const Shared& s = it->second;
    // The very picture (not another at a freed address), look, offset and region.
    if (s.picture.lock() != data || !(s.key == key) || s.fracX != fx || s.fracY != fy || !(s.region == region))
        return nullptr;
    return s.baked.lock();
}

void RetainedRenderer::shareRaster(const Key& key, const std::shared_ptr<BitmapData>& data, float fx, float fy,
                                   const IRect& region, const std::shared_ptr<Baked>& baked) {
    shared_[shareHash(key, fx, fy)] = Shared{key, data, fx, fy, region, baked};
}

void RetainedRenderer::dropRasters() {
    shared_.clear();
    entries_.clear();
    unsent_.clear();
    retired_->clear();
    quads_.clear();
    previous_.clear();
}

std::size_t RetainedRenderer::heldBytes() const {
    std::size_t n = 0;
    for (const auto& [id, e] : entries_)
        for (const auto& v : e.variants)
            if (v.baked) n += std::size_t(v.baked->pixels.width()) * std::size_t(v.baked->pixels.height()) * 4;
    return n;
}

void RetainedRenderer::push(const Variant& v, int x, int y, const ColorXform& tint, const IRect& clip) {
    const plat::Raster& r = v.baked->raster;
    x += v.baked->offsetX, y += v.baked->offsetY;
    const IRect at{x, y, x + r.pixels.width, y + r.pixels.height};
    const IRect shown = at.intersect(clip);
    if (shown.empty()) return;
    plat::Quad q;
    q.raster = &r;
    q.rasterId = r.id;
    q.x = x, q.y = y;
    q.red = tint.rMul, q.green = tint.gMul, q.blue = tint.bMul, q.alpha = tint.aMul;
    q.clip = toPixelBox(shown);
    quads_.push_back(q);
}

void RetainedRenderer::markInk(Baked& b) {
    const Surface& s = b.pixels;
    b.inkBands.assign(std::size_t((s.height() + kInkBandRows - 1) / kInkBandRows), {s.width(), 0});
    for (int y = 0; y < s.height(); ++y) {
        const std::uint32_t* row = s.row(y);
        auto& [from, to] = b.inkBands[std::size_t(y / kInkBandRows)];
        int x = 0;
        while (x < s.width() && (row[x] >> 24) == 0) ++x;
        if (x == s.width()) continue;
        int end = s.width();
        while ((row[end - 1] >> 24) == 0) --end;
        from = std::min(from, x), to = std::max(to, end);
    }
    using plat::FlatTiles;
    constexpr int kPadded = FlatTiles::kPadded, kTilePixels = kPadded * kPadded;
    const int columns = (s.width() + FlatTiles::kSide - 1) / FlatTiles::kSide;
    const int rows = (s.height() + FlatTiles::kSide - 1) / FlatTiles::kSide;
    const std::size_t count = std::size_t(columns) * std::size_t(rows);
    // Each tile with the next column and row (off the raster counts as transparency); it is flat when all of
    // those pixels are one colour: any four neighbours starting in it are.
    b.paddedTiles.assign(count * kTilePixels, 0);
    b.tileColours.assign(count, 0);
    b.flatTiles.assign(count, 0);
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx) {
            const std::size_t t = std::size_t(ty) * std::size_t(columns) + std::size_t(tx);
            std::uint32_t* tile = b.paddedTiles.data() + t * kTilePixels;
            const int x0 = tx * FlatTiles::kSide, y0 = ty * FlatTiles::kSide;
            const int xs = std::min(kPadded, s.width() - x0), ys = std::min(kPadded, s.height() - y0);
            for (int r = 0; r < ys; ++r) std::copy_n(s.row(y0 + r) + x0, xs, tile + r * kPadded);
            b.tileColours[t] = tile[0];
            b.flatTiles[t] = std::all_of(tile, tile + kTilePixels, [&](std::uint32_t p) { return p == tile[0]; });
        }
    b.raster.tiles = {columns, b.tileColours.data(), b.flatTiles.data(), b.paddedTiles.data()};
}

void RetainedRenderer::pushTurned(Variant& v, const Affine& toTarget, const ColorXform& tint, const IRect& clip) {
    const Baked& b = *v.baked;
    const plat::Raster& r = b.raster;
    // Raster pixel p was painted at p + c of a canvas that showed the object through the variant's own
    // turn and its sub-pixel offset; from there to the object, then through its map now.
    Affine fromPainted;
    if (!Affine{v.key.a, v.key.b, v.key.c, v.key.d, 0, 0}.invert(fromPainted)) return;
    const Vec2 c{float(b.offsetX + v.region.x0) - v.fracX, float(b.offsetY + v.region.y0) - v.fracY};
    const Affine linear = Affine{toTarget.a, toTarget.b, toTarget.c, toTarget.d, 0, 0} * fromPainted;
    Affine map = linear;
    const Vec2 at = linear.apply(c);
    map.tx = at.x + toTarget.tx, map.ty = at.y + toTarget.ty;
    if (sameLinear(toTarget, Affine{v.key.a, v.key.b, v.key.c, v.key.d, 0, 0})) {
        map.a = 1, map.b = 0, map.c = 0, map.d = 1;
        // Its own look: whole pixels, as a plain quad would stand, so that it shows the very pixels.
        map.tx = std::round(toTarget.tx - v.fracX) + float(b.offsetX + v.region.x0);
        map.ty = std::round(toTarget.ty - v.fracY) + float(b.offsetY + v.region.y0);
    }
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (std::size_t i = 0; i < b.inkBands.size(); ++i) {
        const auto [from, to] = b.inkBands[i];
        if (from >= to) continue;
        const float top = float(int(i) * kInkBandRows), bottom = std::min(top + kInkBandRows, float(r.pixels.height));
        for (const Vec2 p : {Vec2{float(from), top}, Vec2{float(to), top}, Vec2{float(from), bottom}, Vec2{float(to), bottom}}) {
            const Vec2 q = map.apply(p);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    if (!(x0 <= x1)) return;
    // A pixel more on each side: sampling spreads an edge into its neighbours.
    const IRect shown = outerPixels(Rectangle{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2}).intersect(clip);
    if (shown.empty()) return;
    plat::Quad q;
    q.raster = &r;
    q.rasterId = r.id;
    q.red = tint.rMul, q.green = tint.gMul, q.blue = tint.bMul, q.alpha = tint.aMul;
    q.clip = toPixelBox(shown);
    q.mapped = true;
    q.map = {map.a, map.b, map.c, map.d, map.tx, map.ty};
    quads_.push_back(q);
}

void RetainedRenderer::emitContent(const std::shared_ptr<DisplayObject>& obj, const Affine& toTarget,
                                   const ColorXform& color, const IRect& clip) {
    Key key;
    if (const Graphics* g = obj->graphicsOrNull(); g && !g->empty()) {
        // Upright solid rectangles (backgrounds, bars, curtains) are fills: no raster at all.
        if (allUprightRects(*g, toTarget)) {
            for (const auto& item : g->items()) {
                const Rgba c = color.apply(Rgba::fromRgb(item.fill->color, float(item.fill->alpha)));
                const IRect shown = uprightRect(item, toTarget)->intersect(clip);
                if (shown.empty() || c.a == 0) continue;
                plat::Quad q;
                q.red = c.r / 255.0f, q.green = c.g / 255.0f, q.blue = c.b / 255.0f, q.alpha = c.a / 255.0f;
                q.x = shown.x0, q.y = shown.y0;
                q.clip = toPixelBox(shown);
                quads_.push_back(q);
            }
            return;
        }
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
    key.a = linear.a, key.b = linear.b, key.c = linear.c, key.d = linear.d;
    const bool tinted = isTint(color);
    key.color = tinted ? ColorXform{} : color;
    const int shiftX = int(std::floor(toTarget.tx)), shiftY = int(std::floor(toTarget.ty));
    auto placedAt = [&](const IRect& r) { return IRect{r.x0 + shiftX, r.y0 + shiftY, r.x1 + shiftX, r.y1 + shiftY}; };

    Entry& e = entryFor(obj, Slot::Content);
    Variant* found = findVariant(e, key);
    // Only turning or scaling (a rotating picture): the compositor draws a raster it has turned. Once it
    // holds still, it is baked for its new look.
    e.stillFrames = sameLinear(linear, e.lastLinear) ? std::min(e.stillFrames + 1, kSettleFrames) : 0;
    e.lastLinear = linear;
    if (!found && e.stillFrames < kSettleFrames) {
        if (Variant* like = turnableVariant(e, key); like && !comesRound(e, linear, like->baked->area())) {
            if (!like->baked->turning) {
                // Its pixels may have gone to the compositor already: bake them once more, to keep.
                if (!like->baked->raster.pixels.pixels) {
                    Surface pixels(like->region.width(), like->region.height());
                    Canvas canvas(pixels);
                    canvas.setMatrix({like->key.a, like->key.b, like->key.c, like->key.d,
                                      like->fracX - float(like->region.x0), like->fracY - float(like->region.y0)});
                    painter_.drawOwnContent(*obj, canvas, key.color);
                    like->baked = bake(std::move(pixels));
                }
                like->baked->turning = true;
                markInk(*like->baked);
            }
            like->usedIn = frame_;
            e.lastX = toTarget.tx, e.lastY = toTarget.ty;
            pushTurned(*like, toTarget, tinted ? color : ColorXform{}, clip);
            return;
        }
    }
    if (!found) {
        const auto local = obj->contentBounds(toMatrix(linear), true);
        if (!local) return;
        // One pixel of room on each side for anti-aliased edges and the sub-pixel offset.
        IRect region = outerPixels(*local);
        region = {region.x0 - 1, region.y0 - 1, region.x1 + 1, region.y1 + 1};
        if (placedAt(region).intersect(clip).empty()) return;
        const float area = float(region.width()) * float(region.height());
        const float stageArea = float(stageRect_.width()) * float(stageRect_.height());
        if (area > kWholeBakeLimit * stageArea) {
            const IRect shown = placedAt(region).intersect(clip);
            region = {shown.x0 - shiftX, shown.y0 - shiftY, shown.x1 - shiftX, shown.y1 - shiftY};
            key.region = region;
            found = findVariant(e, key);
        }
        if (!found) {
            found = &newVariant(e, key);
            found->region = region;
        }
    }
    Variant& v = *found;
    const IRect region = v.region;
    if (placedAt(region).intersect(clip).empty()) {
        // Out of sight (the field scrolled past it) its rasters go as an object's that is no longer drawn:
        // a large one at once, small ones once it has been out of sight a while.
        if (e.large || frame_ - e.shownIn > kKeepFrames) e.usedIn = 0;
        return;
    }
    e.shownIn = frame_;
    const float fx = toTarget.tx - float(shiftX), fy = toTarget.ty - float(shiftY);
    const bool settled = e.lastX == toTarget.tx && e.lastY == toTarget.ty;
    const bool offsetMoved = std::fabs(fx - v.fracX) > kSubPixelSlack || std::fabs(fy - v.fracY) > kSubPixelSlack;
    if (!v.baked || (settled && offsetMoved)) {
        // Bitmaps sharing a picture (a crowd of one kind) share the raster of the same look and offset.
        const Bitmap* bmp = obj->asBitmap();
        const bool shareable = bmp && v.key.region.empty();
        std::shared_ptr<Baked> same = shareable ? sharedRaster(v.key, bmp->bitmapData(), fx, fy, region) : nullptr;
        if (same) {
            v.baked = std::move(same);
        } else {
            Surface pixels(region.width(), region.height());
            Canvas canvas(pixels);
            canvas.setMatrix({linear.a, linear.b, linear.c, linear.d, fx - float(region.x0), fy - float(region.y0)});
            painter_.drawOwnContent(*obj, canvas, key.color);
            v.baked = bake(std::move(pixels));
            if (shareable) shareRaster(v.key, bmp->bitmapData(), fx, fy, region, v.baked);
        }
        e.large = e.large || v.baked->area() > kSpareVariantPixels;
        v.fracX = fx, v.fracY = fy;
    }
    v.usedIn = frame_;
    e.lastX = toTarget.tx, e.lastY = toTarget.ty;
    // A moving object keeps its raster and lands on the nearest whole pixel to where it would be drawn.
    // At its own look a raster drawn turned is a plain quad too, unless it is too large to be copied
    // once more for that (the compositor's texture).
    if (v.baked->turning && v.baked->area() > kSpareVariantPixels) {
        pushTurned(v, toTarget, tinted ? color : ColorXform{}, clip);
        return;
    }
    const int x = int(std::lround(toTarget.tx - v.fracX)) + region.x0;
    const int y = int(std::lround(toTarget.ty - v.fracY)) + region.y0;
    push(v, x, y, tinted ? color : ColorXform{}, clip);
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
    Variant* found = findVariant(e, key);
    Variant& v = found ? *found : newVariant(e, key);
    if (!v.baked) {
        Surface pixels(region.width(), region.height());
        Canvas canvas(pixels);
        painter_.renderObject(*obj, canvas, Affine::translation(-float(region.x0), -float(region.y0)) * parentToTarget,
                              parentColor);
        v.baked = bake(std::move(pixels));
        e.large = e.large || v.baked->area() > kSpareVariantPixels;
    }
    v.usedIn = frame_;
    push(v, region.x0, region.y0, ColorXform{}, clip);
}

void SurfaceCompositor::begin(const plat::PixelBox& stage, std::uint32_t stageRgb) {
    clip_ = target_.bounds();
    target_.fill(Rgba{0, 0, 0, 255});
    target_.fillRect(toIRect(stage).intersect(target_.bounds()), Rgba::fromRgb(stageRgb));
}

bool SurfaceCompositor::beginPartial(const plat::PixelBox& stage, std::uint32_t stageRgb) {
    stage_ = toIRect(stage);
    stageRgb_ = stageRgb;
    clip_ = IRect{};
    return true;
}

void SurfaceCompositor::area(const plat::PixelBox& area) {
    clip_ = toIRect(area).intersect(target_.bounds());
    target_.fillRect(clip_, Rgba{0, 0, 0, 255});
    target_.fillRect(clip_.intersect(stage_), Rgba::fromRgb(stageRgb_));
}

void SurfaceCompositor::saveBackdrop(const plat::PixelBox& box) {
    const IRect r = toIRect(box).intersect(target_.bounds());
    if (backdrop_.width() != target_.width() || backdrop_.height() != target_.height()) {
        backdrop_ = Surface(target_.width(), target_.height());
        backdropHeld_.madeAnew(toPixelBox(r));
    }
    backdropHeld_.saved(toPixelBox(r));
    for (int y = r.y0; y < r.y1; ++y) std::copy(target_.row(y) + r.x0, target_.row(y) + r.x1, backdrop_.row(y) + r.x0);
}

bool SurfaceCompositor::restoreBackdrop(const plat::PixelBox& box) {
    const IRect r = toIRect(box).intersect(target_.bounds());
    if (backdrop_.width() != target_.width() || backdrop_.height() != target_.height() ||
        !backdropHeld_.holds(toPixelBox(r)))
        return false;
    clip_ = r;
    for (int y = clip_.y0; y < clip_.y1; ++y)
        std::copy(backdrop_.row(y) + clip_.x0, backdrop_.row(y) + clip_.x1, target_.row(y) + clip_.x0);
    return true;
}

void SurfaceCompositor::draw(const plat::Quad& q) {
    if (!q.raster) {
        const IRect r = toIRect(q.clip).intersect(clip_);
        auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const std::uint32_t c = Surface::pack({byte(q.red), byte(q.green), byte(q.blue), byte(q.alpha)});
        for (int y = r.y0; y < r.y1; ++y) {
            std::uint32_t* d = target_.row(y);
            for (int x = r.x0; x < r.x1; ++x) d[x] = px::over(c, d[x]);
        }
        return;
    }
    if (!q.raster->pixels.pixels) return;
    if (q.mapped) {
        plat::drawTurned(q, target_.row(0), std::size_t(target_.width()), toPixelBox(clip_), false);
        return;
    }
    const plat::PixelView& src = q.raster->pixels;
    const IRect at{q.x, q.y, q.x + src.width, q.y + src.height};
    const IRect r = at.intersect(toIRect(q.clip)).intersect(clip_);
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
