/*
 * Taps count only while the live Pro state allows them: a chest needs its own interval at 0 or
 * below, the rich man needs curtainFlg clear. A dropped tap, or a missing Main or Pro, leaves
 * buttonFlg as it was.
 */
#include "Pop/rewards/Pickups.h"

#include "kilnkit/utility/McUtil.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {
namespace {
Pro* gamePro() {
    Main* m = Main::getInstance();
    return m ? m->pro.get() : nullptr;
}
}  // namespace

PickupMC::PickupMC(const char* symbol) : rt::MovieClip(symbol) {}

void PickupMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    removeChildren();
}

void TakaraMC::onTap() {
    if (Pro* p = gamePro(); p && p->takaraInterval <= 0) buttonFlg = BUTTON_FLG_TAKARA;
}

void SubTakaraMC::onTap() {
    if (Pro* p = gamePro(); p && p->subTakaraInterval <= 0) buttonFlg = BUTTON_FLG_TAKARA;
}

void KanemochiMC::onTap() {
    if (Pro* p = gamePro(); p && !p->curtainFlg) buttonFlg = BUTTON_FLG_KANEMOCHI;
}

}  // namespace mofu
