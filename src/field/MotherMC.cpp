#include "field/MotherMC.h"

#include "kilnkit/utility/McUtil.h"

namespace mofu {

MotherMC::MotherMC() : rt::MovieClip(SYMBOL) {}

void MotherMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

}  // namespace mofu
