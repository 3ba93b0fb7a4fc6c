/*
 * Holds the stage's settings and decides which text field has the focus, through a weak pointer
 * that does not keep the field alive.
 */
#include "runtime/Stage.h"

#include <cmath>

#include "runtime/TextField.h"

namespace rt {

Stage::Stage(double width, double height, double frameRate) : width_(width), height_(height), frameRate_(frameRate) {
    setName("stage");
}

// NaN, infinite and negative rates become 0, which pauses playheads.
void Stage::setFrameRate(double fps) { frameRate_ = std::isfinite(fps) && fps > 0 ? fps : 0; }

void Stage::setFocus(const std::shared_ptr<TextField>& field) { focus_ = field; }

std::shared_ptr<TextField> Stage::focus() const {
    auto field = focus_.lock();
    if (!field) return nullptr;
    // A field taken off the stage or hidden takes no typing.
    const DisplayObject* o = field.get();
    // Reaching null instead of this stage means the field is detached.
    for (; o && o != this; o = o->parent().get())
        if (!o->visible()) return nullptr;
    return o == this ? field : nullptr;
}

void Stage::dropLostFocus() {
    auto field = focus_.lock();
    if (!field || focus()) return;
    focus_.reset();
    field->closeSoftKeyboard();
}

}  // namespace rt
