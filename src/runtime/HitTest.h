#pragma once

#include <memory>

#include "runtime/Point.h"

namespace rt {

class DisplayObject;
class DisplayObjectContainer;

namespace hit {

// Whether a stage point lies on the drawn shape of the object or its descendants, honouring masks.
// honourVisible leaves out invisible objects (the root included); masks and hit areas are tested
// whether visible or not.
bool onShape(const DisplayObject& object, Point stagePoint, bool honourVisible);

// The innermost object that takes a pointer event at the stage point, searching from the top: invisible
// objects, masks and hit-area objects are skipped; a masked object is hit only inside its mask; a
// container with mouseChildren off is hit as a whole; objects with mouseEnabled off pass the event to
// their parent when it covers the point, else to what lies below. Null when nothing takes it.
std::shared_ptr<DisplayObject> findTarget(const DisplayObjectContainer& root, Point stagePoint);

}  // namespace hit
}  // namespace rt
