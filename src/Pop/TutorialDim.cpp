/*
 * Darkens the stage with a translucent shape that leaves a rectangular gap around one control. On
 * each frame follow() checks that the dim is really shown, picks a stage point, searches the
 * display tree for the control under it and takes that control's bounds in the dim's own
 * coordinates. The fill is drawn again only when the area or the gap has changed.
 */
#include "Pop/TutorialDim.h"

#include <algorithm>
#include <string>

#include "runtime/Event.h"
#include "runtime/HitTest.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace mofu {

namespace {

constexpr double HOLE_MARGIN = 6;
// Beyond the stage, for displays that show more than it.
constexpr double AREA_MARGIN = 400;

bool takesTaps(const rt::DisplayObject& o) {
    return o.mouseEnabled() && (o.hasEventListener(rt::MouseEvent::MOUSE_DOWN) ||
                                o.hasEventListener(rt::MouseEvent::MOUSE_UP) || o.hasEventListener(rt::MouseEvent::CLICK));
}

// The topmost, innermost object with a tap listener whose drawing lies under the stage point. A
// listener as large as half the screen is a backdrop (a scene, a field taking taps), not a control.
std::shared_ptr<rt::DisplayObject> controlAt(const rt::DisplayObjectContainer& root, rt::Point p,
                                             const rt::DisplayObject* skip, double maxArea) {
    const auto& kids = root.children();
    // The list runs from back to front, so the reverse walk meets the topmost child first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const auto& child = *it;
        if (child.get() == skip || !child->visible() || child->isMask()) continue;
        // Descendants are tried before the child itself, so a button inside a tappable panel wins
        // over the panel. With mouseChildren off the inside is skipped, but the container can
        // still match.
        if (const auto* c = child->asContainer(); c && c->mouseChildren())
            if (auto found = controlAt(*c, p, skip, maxArea)) return found;
        if (!takesTaps(*child) || !rt::hit::onShape(*child, p, true)) continue;
        // Something too large is passed over and the search goes on beneath it. On a 640 by 960
        // stage the limit is 307200, so a 640 by 480 object still counts.
        const rt::Rectangle b = child->getBounds(nullptr);
        if (b.width * b.height <= maxArea) return child;
    }
    return nullptr;
}

}  // namespace

TutorialDim::TutorialDim() : rt::MovieClip(SYMBOL) {
    setMouseEnabled(false);
    setMouseChildren(false);
    // Registered under the member lifetime_, because the lambda holds a bare `this`.
    rt::onEnterFrame(lifetime_.owner(), [this] { follow(); }, "follow");
}

// A visible clip may sit in a hidden parent, so the whole chain is checked. True also means that
// stage() is not null, which follow() relies on.
bool TutorialDim::shownOnStage() const {
    for (const rt::DisplayObject* o = this; o; o = o->parent().get())
        if (!o->visible()) return false;
    return stage() != nullptr;
}

// A dim named "tut_bg2" looks for the sibling "tut_yubi2"; if that is missing or hidden, the dim's
// own origin is used.
rt::Point TutorialDim::pointedAt() const {
    std::string name = this->name();
    if (const auto at = name.find("tut_bg"); at != std::string::npos) {
        name.replace(at, 6, "tut_yubi");
        if (auto p = parent())
            if (auto finger = p->getChildByName(name); finger && finger->visible()) return finger->localToGlobal({0, 0});
    }
    return localToGlobal({0, 0});
}

void TutorialDim::follow() {
    if (!shownOnStage()) return;
    auto st = stage();
    // Both diagonals are mapped and joined, so the box covers the stage even if the dim is scaled
    // or rotated.
    const rt::Point corners[] = {globalToLocal({0, 0}), globalToLocal({st->stageWidth(), 0}),
                                 globalToLocal({0, st->stageHeight()}), globalToLocal({st->stageWidth(), st->stageHeight()})};
    rt::Rectangle area = rt::Rectangle::fromPoints(corners[0], corners[3]).span(rt::Rectangle::fromPoints(corners[1], corners[2]));
    area.inflate(AREA_MARGIN, AREA_MARGIN);

    rt::Rectangle hole;
    if (auto control = controlAt(*st, pointedAt(), this, st->stageWidth() * st->stageHeight() / 2)) {
        hole = control->getBounds(this);
        hole.inflate(HOLE_MARGIN, HOLE_MARGIN);
        // Clipped to the area, or a strip in draw() could get a negative size.
        hole = hole.intersection(area);
    }
    if (drawn_ && area == area_ && hole == hole_) return;
    draw(area, hole);
}

void TutorialDim::draw(const rt::Rectangle& area, const rt::Rectangle& hole) {
    drawn_ = true;
    area_ = area;
    hole_ = hole;
    auto& g = graphics();
    g.clear();
    g.beginFill(COLOR, ALPHA);
    if (hole.isEmpty()) {
        g.drawRect(area.x, area.y, area.width, area.height);
    } else {
        // Four strips meet around the gap without overlapping. For an area of 100 by 100 at (0, 0)
        // and a gap of 20 by 10 at (40, 30): 100 by 30 above, 100 by 60 below, 40 by 10 on each
        // side.
        g.drawRect(area.x, area.y, area.width, hole.y - area.y);
        g.drawRect(area.x, hole.bottom(), area.width, area.bottom() - hole.bottom());
        g.drawRect(area.x, hole.y, hole.x - area.x, hole.height);
        g.drawRect(hole.right(), hole.y, area.right() - hole.right(), hole.height);
    }
    g.endFill();
}

}  // namespace mofu
