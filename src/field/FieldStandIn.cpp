/*
 * Names and tears down the field clip, and sets what the diamond and the skill buttons show. The
 * buttons read ownership and time from Main's pro only when setOn or setTime is called, so a later
 * change there shows after another call.
 */
#include "field/FieldStandIn.h"

#include <algorithm>
#include <string>

#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Str.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {

FieldStandIn::FieldStandIn() : rt::MovieClip(SYMBOL) { setName("fieldMC"); }
// Same instance name whichever symbol is drawn, so a lookup by name does not depend on it.
FieldStandIn::FieldStandIn(std::string_view symbol) : rt::MovieClip(symbol) { setName("fieldMC"); }
FieldStandIn::~FieldStandIn() = default;

void FieldStandIn::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

DaiyaMC::DaiyaMC() : rt::MovieClip(SYMBOL) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

// An index outside 1 to COIN_COUNT, such as 0, hides all the coins.
void DaiyaMC::hiddenCoin(int coinIndex) {
    for (int i = 1; i <= COIN_COUNT; ++i)
        if (auto c = getChildByName("coin_" + std::to_string(i))) c->setVisible(i == coinIndex);
}

SkillButtonMC::SkillButtonMC() : rt::MovieClip(SYMBOL) { time_text = getChild<rt::TextField>("time_text"); }

void SkillButtonMC::setOn(int no) {
    skillButtonNo = no;
    Main* m = Main::getInstance();
    // Without player data, or with a number out of range, the skill counts as not owned and the
    // lock shows.
    const bool owned = m && m->pro && no >= 0 && no < static_cast<int>(m->pro->getSkillStats.size()) &&
                       m->pro->getSkillStats[no] == 1;
    if (auto icon = getChild<rt::TextField>("icon_text")) icon->setText(std::to_string(no));
    if (auto lock = getChildByName("lock_mc")) lock->setVisible(!owned);
}

void SkillButtonMC::setTime(int no) {
    Main* m = Main::getInstance();
    // Leaves the previous text standing.
    if (!m || !m->pro || no < 0 || no >= static_cast<int>(m->pro->skillInterval.size())) return;
    // Clamped before the unsigned cast, where -1 would become a huge time.
    const int seconds = std::max(0, m->pro->skillInterval[no]);
    if (time_text) time_text->setText(Str::secToTimeString(static_cast<unsigned>(seconds), ":", false));
}

}  // namespace mofu
