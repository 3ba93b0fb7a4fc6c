/*
 * Tests a stage point against the display tree, either for touching an object's shape or to find
 * the object that takes a pointer event. Both searches invert the starting object's full matrix
 * once, then convert the point from parent to child on the way down. The stage point travels along
 * unchanged, because masks and hit areas are tested through onShape with their own matrices.
 */
#include "runtime/HitTest.h"

#include "runtime/DisplayObjectContainer.h"

namespace rt::hit {
namespace {

bool childLocal(const DisplayObject& child, Point parentLocal, Point& out) { return child.fromParent(parentLocal, out); }

bool shapeAt(const DisplayObject& o, Point local, Point stagePoint, bool honourVisible, bool isRoot) {
    if (honourVisible && !o.visible()) return false;
    // The root is exempt because onShape is also called on the mask itself, which could otherwise
    // never be hit.
    if (!isRoot && o.isMask()) return false;  // a mask clips, it is not drawn
    if (const auto& m = o.mask(); m && !onShape(*m, stagePoint, false)) return false;
    if (o.hitContent(local)) return true;
    if (const auto* c = o.asContainer()) {
        for (const auto& child : c->children()) {
            Point cl;
            if (childLocal(*child, local, cl) && shapeAt(*child, cl, stagePoint, honourVisible, false)) return true;
        }
    }
    return false;
}

struct Probe {
    const DisplayObject* target = nullptr;
    bool region = false;  // something in the subtree is under the point
};

// The region is reported apart from the target, so a parent can still take a point its child
// covers but refuses.
const DisplayObject* takes(const DisplayObject& o, bool region) {
    return region && o.isInteractive() && o.mouseEnabled() ? &o : nullptr;
}

Probe probe(const DisplayObject& o, Point local, Point stagePoint) {
    if (!o.visible() || o.isMask() || o.isHitArea()) return {};
    if (const auto& m = o.mask(); m && !onShape(*m, stagePoint, false)) return {};
    const DisplayObject* area = o.hitAreaOrNull();
    const auto* c = o.asContainer();
    if (!c) {
        bool hitHere = o.hitContent(local);
        return {takes(o, hitHere), hitHere};
    }
    if (!c->mouseChildren()) {
        bool region = area ? onShape(*area, stagePoint, false) : shapeAt(o, local, stagePoint, true, true);
        return {takes(o, region), region};
    }
    bool region = false;
    const auto& kids = c->children();
    // Later children are drawn on top, so they are asked first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Point cl;
        if (!childLocal(**it, local, cl)) continue;
        Probe p = probe(**it, cl, stagePoint);
        if (p.target) return p;
        region = region || p.region;
    }
    // A hit area stands in for the container's own content here, not for its children.
    region = region || (area ? onShape(*area, stagePoint, false) : o.hitContent(local));
    return {takes(o, region), region};
}

}  // namespace

bool onShape(const DisplayObject& object, Point stagePoint, bool honourVisible) {
    Matrix m = object.concatenatedMatrix();
    // An object scaled to nothing has no inverse matrix and cannot be hit.
    if (!m.invertible()) return false;
    return shapeAt(object, m.inverted().transformPoint(stagePoint), stagePoint, honourVisible, true);
}

std::shared_ptr<DisplayObject> findTarget(const DisplayObjectContainer& root, Point stagePoint) {
    Matrix m = root.concatenatedMatrix();
    if (!m.invertible()) return nullptr;
    Probe p = probe(root, m.inverted().transformPoint(stagePoint), stagePoint);
    if (!p.target) return nullptr;
    return std::const_pointer_cast<DisplayObject>(p.target->self());
}

}  // namespace rt::hit
