#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Compositor.h"
#include "runtime/render/Color.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/Geometry.h"
#include "runtime/render/Surface.h"

namespace rt {

class BitmapData;
class DisplayObject;
class Stage;

// Draws the display list as quads of baked rasters. Each shape, bitmap and text field is rasterised
// once for the scale, rotation and colour it shows at and kept until one of those or its content
// changes; moving it only moves its quad. Bitmaps showing the same picture the same way (a crowd of one
// kind) share one raster. Colour transforms without offsets become tints. A mask that
// is an upright rectangle becomes a clip; under any other mask the subtree is baked whole, again only
// when something in it changes. Whatever lies outside the stage is neither baked nor drawn.
class RetainedRenderer {
public:
    // Builds the stage's quads as it shows through `stageToTarget`; true when they differ from the
    // last frame's (and so the frame needs drawing again). `belowStage` stage units under the stage are
    // shown too, on the stage's colour (a window taller than the stage, as a phone's bars are).
    bool update(const Stage& stage, const Affine& stageToTarget, double belowStage = 0);
    // Draws the frame last built. Into a compositor that holds copies of its rasters, the rasters it
    // took let their own pixels go, and rasters let go are forgotten there too.
    void compose(plat::Compositor& out);
    // Draws only where the frame last built differs from the one before, for a target that shows the
    // frame before (every frame update called changed was composed); whole when that is not cheaper.
    void composeChanges(plat::Compositor& out);
    // Lets every raster go, to be baked again (the compositor that held their only copies went).
    void dropRasters();
    // Where the frame last built differs from the one before; empty with wholeFrame().
    const std::vector<plat::PixelBox>& damage() const { return damage_; }
    bool wholeFrame() const { return whole_; }
    // Whether the last composeChanges drew a pulsing overlay's band over the backdrop kept under it.
    bool drewOverBackdrop() const { return overBackdrop_; }

    const std::vector<plat::Quad>& quads() const { return quads_; }
    // Rasters made so far (a frame that changes nothing makes none).
    std::uint64_t bakes() const { return bakes_; }
    // Bytes of pixels the rasters kept now hold.
    std::size_t heldBytes() const;

private:
    struct Baked {
        Surface pixels;
        plat::Raster raster;
        int offsetX = 0, offsetY = 0;  // where the kept pixels start within what was painted
        // Drawn turned or scaled by the compositor, which samples these pixels: they stay. Its ink, band
        // by band of rows (x0, x1 of each), bounds where it lands turned more tightly than its corners.
        bool turning = false;
        std::vector<std::pair<int, int>> inkBands;
        std::vector<std::uint32_t> tileColours;  // the raster's FlatTiles
        std::vector<std::uint8_t> flatTiles;
        std::vector<std::uint32_t> paddedTiles;
        long area() const { return long(raster.pixels.width) * long(raster.pixels.height); }
    };
    // What a raster was made from; a different key means baking again.
    struct Key {
        std::uint64_t content = 0;  // version or subtree hash
        const void* source = nullptr;
        float a = 1, b = 0, c = 0, d = 1;
        ColorXform color;
        IRect region;  // set only for a raster baked in part: the part
        bool operator==(const Key& o) const;
    };
    struct Variant {
        Key key;
        std::shared_ptr<Baked> baked;
        IRect region;  // what was painted, relative to the object's whole-pixel position
        float fracX = 0, fracY = 0;  // the sub-pixel offset the raster was made at
        std::uint64_t usedIn = 0;
    };
    // An object's rasters: the one it shows now and a few small ones it showed lately, so that a
    // looping animation (a flapping wing, a bobbing head) stops baking after its first round.
    struct Entry {
        std::weak_ptr<const DisplayObject> owner;
        std::vector<Variant> variants;
        std::size_t current = 0;  // the variant found last
        float lastX = 0, lastY = 0;  // the object's position last frame
        Affine lastLinear;           // and its turn and scale
        int stillFrames = 0;         // frames it has kept that turn and scale
        std::uint64_t usedIn = 0;
        std::uint64_t shownIn = 0;  // the last frame it was in sight
        // Containers: how long their subtree has looked the same, and whether it is drawn as one raster.
        std::uint64_t lastHash = 0;
        int stableFrames = 0;
        bool flat = false;
        bool large = false;  // has held a raster too large to keep out of sight
        // Turns and scales lately drawn from another look's raster, and when.
        struct Look {
            float a, b, c, d;
            std::uint64_t frame;
        };
        std::vector<Look> turnedLooks;
    };
    enum class Slot : std::uint8_t { Content, Subtree, Layer };
    struct Shared {
        Key key;
        std::weak_ptr<const BitmapData> picture;
        float fracX = 0, fracY = 0;
        IRect region;
        std::weak_ptr<Baked> baked;
    };

    // Emits the object's quads (unless only hashing) and answers a hash of everything it shows.
    std::uint64_t walk(const std::shared_ptr<DisplayObject>& obj, const Affine& parentToTarget,
                       const ColorXform& parentColor, IRect clip, bool emit);
    // Replaces the quads from `first` on with the object drawn whole, when it pays.
    void flatten(const std::shared_ptr<DisplayObject>& obj, Entry& layer, std::size_t first,
                 const Affine& parentToTarget, const ColorXform& parentColor);
    void emitContent(const std::shared_ptr<DisplayObject>& obj, const Affine& toTarget, const ColorXform& color,
                     const IRect& clip);
    void emitSubtree(const std::shared_ptr<DisplayObject>& obj, const Affine& parentToTarget,
                     const ColorXform& parentColor, const IRect& clip, const IRect& maskBounds);
    Entry& entryFor(const std::shared_ptr<DisplayObject>& obj, Slot slot);
    static Variant* findVariant(Entry& e, const Key& key);
    // A raster of the same look at another turn or scale that the compositor may draw as this one.
    static Variant* turnableVariant(Entry& e, const Key& key);
    // Whether a small object's turn and scale were drawn turned lately: a looping pulse has come round to
    // them, and from now on they are worth a raster of their own. Otherwise they are remembered.
    bool comesRound(Entry& e, const Affine& linear, long area) const;
    // Draws the variant's raster through the map from its painted pixels to the target.
    void pushTurned(Variant& v, const Affine& toTarget, const ColorXform& tint, const IRect& clip);
    static void markInk(Baked& b);
    Variant& newVariant(Entry& e, const Key& key);
    void push(const Variant& v, int x, int y, const ColorXform& tint, const IRect& clip);
    std::shared_ptr<Baked> bake(Surface pixels);
    // A changed place: of a quad of this frame (`fresh`) or of the last one, by its index there.
    struct Box {
        IRect rect;
        bool fresh = true;
        std::size_t index = 0;
    };
    void findDamage();
    // Where a quad drawn turned, found again at another turn, may show other pixels.
    void turnedChanges(const plat::Quad& was, std::size_t index, std::vector<Box>& boxes);
    // The colours of a turned quad's cells of the target grid (-1: not one colour), for the frame after.
    struct TurnedCells {
        plat::Quad quad;
        int x0 = 0, y0 = 0, columns = 0, rows = 0;
        std::vector<std::int64_t> colours;
    };
    std::vector<IRect> mergeAreas(const std::vector<Box>& boxes, const std::function<bool(const Box&)>& skip) const;
    // A large quad whose only change is its alpha or tint (the pulsing alert border over the field): what
    // lies under it is kept by the compositor, so that its band costs a copy and a blend, and only the
    // changes under it are drawn there again.
    struct Band {
        bool active = false;
        std::size_t index = 0;  // the overlay in quads_
        bool pulsed = false;    // its colour changed this frame
        bool kept = false;      // the backdrop holds what lies under it
        IRect box;
        std::vector<IRect> areas;  // the other changes
        bool whole = false;
    };
    // Quads' hashes (or raster ids) beside their indexes, sorted.
    using QuadsByHash = std::vector<std::pair<std::size_t, std::size_t>>;
    void planBand(const std::vector<Box>& boxes, const std::vector<std::size_t>& matchOf, const QuadsByHash& before,
                  const std::vector<bool>& matched);
    void composeBand(plat::Compositor& out);
    // A whole frame that saves what lies under the overlay on the way.
    void composeWholeBand(plat::Compositor& out);
    // Rasters of pictures shown by several bitmaps, by look and sub-pixel offset.
    static std::uint64_t shareHash(const Key& key, float fx, float fy);
    std::shared_ptr<Baked> sharedRaster(const Key& key, const std::shared_ptr<BitmapData>& data, float fx, float fy,
                                        const IRect& region);
    void shareRaster(const Key& key, const std::shared_ptr<BitmapData>& data, float fx, float fy, const IRect& region,
                     const std::shared_ptr<Baked>& baked);
    // After drawing into `out`: rasters gone are forgotten there, rasters it holds drop their pixels.
    void handOver(plat::Compositor& out);

    DisplayRenderer painter_;  // paints one object's content, or a masked subtree, into a raster
    Affine stageToTarget_;
    IRect stageRect_;
    std::uint32_t stageColor_ = 0;
    std::vector<plat::Quad> quads_;
    std::vector<plat::Quad> previous_;
    std::vector<plat::PixelBox> damage_;
    bool whole_ = true;
    Band band_;
    std::size_t bandAt_ = 0;  // the overlay's place in the quads it was last drawn with, over the backdrop
    std::uint64_t backdropOf_ = 0;  // the compositor whose backdrop holds what lies under it (its serial)
    // Frames that changed, counted; and which of them the targets of the last few compositors show.
    std::uint64_t picture_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> shownOn_;  // compositor serial, picture
    void shown(const plat::Compositor& out);
    bool showsTheFrameBefore(const plat::Compositor& out) const;
    bool overBackdrop_ = false;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<std::uint64_t, Shared> shared_;
    std::unordered_map<std::uint64_t, TurnedCells> turnedCells_, nextTurnedCells_;  // by raster
    std::uint64_t frame_ = 0;
    std::uint64_t nextId_ = 0;
    std::uint64_t bakes_ = 0;
    int flattensLeft_ = 0;  // layers that may still be drawn whole this frame
    // Rasters whose pixels no compositor holds yet, and ids of rasters let go since the last compose.
    std::vector<std::weak_ptr<Baked>> unsent_;
    std::shared_ptr<std::vector<std::uint64_t>> retired_ = std::make_shared<std::vector<std::uint64_t>>();
};

// Composes quads into a surface, the way the window would show them (offscreen frames and tests).
class SurfaceCompositor : public plat::Compositor {
public:
    explicit SurfaceCompositor(Surface& target) : target_(target), clip_(target.bounds()) {}
    void begin(const plat::PixelBox& stage, std::uint32_t stageRgb) override;
    void draw(const plat::Quad& quad) override;
    void end() override {}

    bool beginPartial(const plat::PixelBox& stage, std::uint32_t stageRgb) override;
    void area(const plat::PixelBox& area) override;
    bool keepsBackdrop() const override { return true; }
    void saveBackdrop(const plat::PixelBox& box) override;
    bool restoreBackdrop(const plat::PixelBox& box) override;

private:
    Surface& target_;
    Surface backdrop_;
    plat::BackdropExtent backdropHeld_;
    IRect clip_;
    std::uint32_t stageRgb_ = 0;
    IRect stage_;
};

}  // namespace rt
