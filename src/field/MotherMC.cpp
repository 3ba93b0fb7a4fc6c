/*
 * Measures the clip once, in its own coordinates, so the size getters need only apply the current
 * scale.
 */
#include "field/MotherMC.h"

#include "kilnkit/utility/McUtil.h"

namespace mofu {

MotherMC::MotherMC() : rt::MovieClip(SYMBOL) {
    const rt::Rectangle b = getBounds(this);
    width_ = b.width;
    height_ = b.height;
}

void MotherMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

}  // namespace mofu
