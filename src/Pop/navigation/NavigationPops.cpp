#include "Pop/navigation/NavigationPops.h"

#include "Scene/MainScene.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"

namespace mofu {

MenuPop::MenuPop() : StandInPop("MenuPop") {}

void MenuPop::clearFlags() {
    buttonFlg = 0;
    buttonMoveFlg = 0;
}

ReviewPop::ReviewPop() : StandInPop("ReviewPop") {}

void ReviewPop::startPop(int p) {
    openedPage_ = p;
    BasePop::startPop();
    changePage(p);
}

void ReviewPop::changePage(int p) { page = p; }

void ReviewPop::closePop() {
    if (closing()) return;
    if (openedPage_ != 1) {
        BasePop::closePop();
        return;
    }
    BasePop::closePop();
    finish();
}

ZukanPop::ZukanPop() : StandInPop("ZukanPop") {}

void ZukanPop::closePop() {
    if (closing()) return;
    closing_ = true;
    buttonFlg = 0;
    setTapsOn(false);
    stat = 0;
}

LinePop::LinePop() : StandInPop("LinePop", {{ACTION_BUTTON, BTN_FLG_LINE, "SE_button_ok"}}) {}

}  // namespace mofu
