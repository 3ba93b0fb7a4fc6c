#include "field/FieldStandIn.h"

#include <algorithm>
#include <string>

#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Str.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {

FieldStandIn::FieldStandIn() : rt::MovieClip(SYMBOL) { setName("fieldMC"); }
FieldStandIn::FieldStandIn(std::string_view symbol) : rt::MovieClip(symbol) { setName("fieldMC"); }
FieldStandIn::~FieldStandIn() = default;

void FieldStandIn::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

}  // namespace mofu
