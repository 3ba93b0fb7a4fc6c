/*
 * Applies tap switches and timeline commands to display objects. Two different walks are used: one
 * passes through containers of every kind, the other goes down only from clip to clip.
 */
#include "kilnkit/utility/McUtil.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"

namespace mofu {

namespace {

void setTap(rt::DisplayObjectContainer* object, bool withChildren, bool on) {
    if (!object) return;
    object->setMouseEnabled(on);
    if (withChildren) object->setMouseChildren(on);
}

template <class Op>
void eachClip(rt::DisplayObjectContainer& container, const Op& op) {
    // The container itself comes first if it is a clip, then its children, depth first.
    if (auto* clip = container.asMovieClip()) op(*clip);
    // The count is read again at every step: an operation may change the children.
    for (int i = 0; i < container.numChildren(); ++i) {
        const auto child = container.getChildAt(i);
        if (auto* c = child ? child->asContainer() : nullptr) eachClip(*c, op);
    }
}

}  // namespace

void McUtil::enableTap(rt::DisplayObjectContainer* object, bool withChildren) { setTap(object, withChildren, true); }
void McUtil::disableTap(rt::DisplayObjectContainer* object, bool withChildren) { setTap(object, withChildren, false); }

void McUtil::enableTapAll(const std::vector<rt::DisplayObjectContainer*>& objects, bool withChildren) {
    for (auto* o : objects) enableTap(o, withChildren);
}

void McUtil::disableTapAll(const std::vector<rt::DisplayObjectContainer*>& objects, bool withChildren) {
    for (auto* o : objects) disableTap(o, withChildren);
}

void McUtil::stopAllClips(rt::DisplayObjectContainer& container) {
    eachClip(container, [](rt::MovieClip& clip) { clip.stop(); });
}

void McUtil::playAllClips(rt::DisplayObjectContainer& container) {
    eachClip(container, [](rt::MovieClip& clip) { clip.play(); });
}

// The given clip only stops where it is. With gotoFirstFrame its direct child clips go to frame 1.
void McUtil::stopAllClipsWithChildren(rt::MovieClip* clip, bool gotoFirstFrame) {
    if (!clip) return;
    clip->stop();
    for (int i = 0; i < clip->numChildren(); ++i) {
        const auto child = clip->getChildAt(i);
        auto* sub = child ? child->asMovieClip() : nullptr;
        // A plain container ends the walk on this branch, so clips inside it are not reached,
        // unlike in stopAllClips.
        if (!sub) continue;
        if (gotoFirstFrame) sub->gotoAndStop(1);
        else sub->stop();
        // Passing false means that clips further down stop on their current frame.
        stopAllClipsWithChildren(sub, false);
    }
}

void McUtil::removeChildDontRevive(rt::MovieClip& clip) {
    // Must come before removeChildren, because afterwards the walk would find no children to stop.
    stopAllClipsWithChildren(&clip, false);
    clip.setVisible(false);
    clip.removeChildren();
}

rt::Point McUtil::globalPoint(const rt::DisplayObject& object) { return object.localToGlobal({0, 0}); }

}  // namespace mofu
