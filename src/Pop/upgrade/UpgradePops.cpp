#include "Pop/upgrade/UpgradePops.h"

#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {
namespace {
// Where the stand-in panels rest: above the footer.
constexpr double kPanelY = 650;
}  // namespace

KyoukaNiwatoriPop::KyoukaNiwatoriPop()
    : StandInPanel("KyoukaNiwatoriPop", 0, kPanelY, {{ZUKAN_BUTTON, BTN_FLG_ZUKAN, "SE_button_ok"}}) {}

NewEggPop::NewEggPop() : StandInPop("NewEggPop") {}

void NewEggPop::startPop(int no) {
    niwatoriNo = no;
    openFlg = true;
    BasePop::startPop();
}

void NewEggPop::closePop() {
    if (closing()) return;
    openFlg = false;
    BasePop::closePop();
    if (Main* m = Main::getInstance(); m && m->pro) {
        m->pro->cageOpenFlg = false;
        m->pro->cageStopFlg = false;
    }
    playBGM("BGM_main");
}

}  // namespace mofu
