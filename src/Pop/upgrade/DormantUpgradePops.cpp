#include "Pop/upgrade/DormantUpgradePops.h"

namespace mofu {
namespace {

constexpr double PANEL_X = 320;
constexpr double PANEL_Y = 1142;

}  // namespace

KyoukaSkillPop::KyoukaSkillPop(int size) : StandInPanel("KyoukaSkillPop", PANEL_X, PANEL_Y), listSize(size) {}

KyoukaItemPop::KyoukaItemPop(int size) : StandInPanel("KyoukaItemPop", PANEL_X, PANEL_Y), listSize(size) {}

ItemUsedPop::ItemUsedPop() : StandInPop("ItemUsedPop", {}, false) {}

void ItemUsedPop::startPop(int no) {
    itemNo = no;
    shownSteps_ = 0;
    BasePop::startPop();
}

void ItemUsedPop::play_loop() {
    // The counter is raised before the test, so steps 1 to 30 pass and the 31st closes the notice.
    if (stat > 0 && !closing() && ++shownSteps_ > SHOWN_STEPS) closePop();
    BasePop::play_loop();
}

KyoukaLvupKakuninPop::KyoukaLvupKakuninPop()
    : StandInPop("KyoukaLvupKakuninPop", {{ACTION_BUTTON, BTN_FLG_LVUP, "SE_button_ok"}}) {}

KyoukaLvupPop::KyoukaLvupPop() : StandInPop("KyoukaLvupPop") {}

}  // namespace mofu
