#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/Point.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace rt

namespace mofu {

// Switching taps on and off for a clip and its contents, stopping or playing every clip of a subtree,
// and where an object sits on the stage.
class McUtil {
public:
    static constexpr std::string_view VERSION = "1.1.0";

    // The object's own switch and, with withChildren, its children's switch; the children's own
    // switches are never touched. A null object is ignored.
    static void enableTap(rt::DisplayObjectContainer* object, bool withChildren = true);
    static void disableTap(rt::DisplayObjectContainer* object, bool withChildren = true);
    static void enableTapAll(const std::vector<rt::DisplayObjectContainer*>& objects, bool withChildren = true);
    static void disableTapAll(const std::vector<rt::DisplayObjectContainer*>& objects, bool withChildren = true);

    // Every timeline clip of the subtree, the container included, through containers of any kind.
    static void stopAllClips(rt::DisplayObjectContainer& container);
    static void playAllClips(rt::DisplayObjectContainer& container);
    // The clip and the clips below it, descending through clips only.
    static void stopAllClipsWithChildren(rt::MovieClip* clip, bool gotoFirstFrame = false);
    static void removeChildDontRevive(rt::MovieClip& clip);

    // The object's origin in stage coordinates.
    static rt::Point globalPoint(const rt::DisplayObject& object);

    template <class T>
    static void enableTap(const std::shared_ptr<T>& object, bool withChildren = true) { enableTap(object.get(), withChildren); }
    template <class T>
    static void disableTap(const std::shared_ptr<T>& object, bool withChildren = true) { disableTap(object.get(), withChildren); }
};

}  // namespace mofu
