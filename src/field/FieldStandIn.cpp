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

HeaderTownNameMC::HeaderTownNameMC() : rt::MovieClip(SYMBOL) {}

void HeaderTownNameMC::setHp(int town, int area, int) {
    const int areas = town == 1 ? 40 : 80;
    if (auto t = getChild<rt::TextField>("town_name_text")) t->setText("町 " + std::to_string(town));
    if (auto t = getChild<rt::TextField>("area_text"))
        t->setText(std::to_string(area) + " / " + std::to_string(areas));
    if (auto g = getChildByName("gauge")) g->setScaleX(std::clamp(static_cast<double>(area) / areas, 0.0, 1.0));
}

}  // namespace mofu
