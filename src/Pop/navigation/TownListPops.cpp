#include "Pop/navigation/TownListPops.h"

#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {
namespace {

Pro* gameState() {
    Main* m = Main::getInstance();
    return m ? m->pro.get() : nullptr;
}

}  // namespace

BossDetaPop::BossDetaPop() : StandInPop("BossDetaPop", {}, false) {}

void BossDetaPop::play_loop() {
    const bool open = stat > 0;
    // The stand-in shows itself for two seconds' worth of steps, then closes.
    if (open && !closing() && ++shownSteps_ > SHOWN_STEPS) closePop();
    BasePop::play_loop();
    if (!open || stat > 0) return;
    if (Pro* p = gameState()) {
        p->bossSortieFlg = true;
        p->bossSortieEndFlg = true;
        p->kaiwaFlg = true;
    }
}

TownlistKounyuKakuninPop::TownlistKounyuKakuninPop()
    : StandInPop("TownlistKounyuKakuninPop", {{ACTION_BUTTON, BTN_FLG_FACILITY_UMIDASU, "SE_button_ok"}}) {}

void TownlistKounyuKakuninPop::startPop() {
    // The confirmation keeps its own facility, whatever the game state names later.
    if (Pro* p = gameState()) facilityNo = p->facilityNo;
    BasePop::startPop();
}

TownListNewSetsubiPop::TownListNewSetsubiPop() : StandInPop("TownListNewSetsubiPop") {}

void TownListNewSetsubiPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    if (Pro* p = gameState()) p->facilityNo = 0;
}

TownListDetailPop::TownListDetailPop() : StandInPop("TownListDetailPop") {}

BuildingSeiatsuPop::BuildingSeiatsuPop() : StandInPop("BuildingSeiatsuPop") {}

}  // namespace mofu
