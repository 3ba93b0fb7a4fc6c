/*
 * Where a popup redefines startPop, it stores its value first and calls BasePop::startPop after,
 * so the value is in place once the base start runs.
 */
#include "Pop/rewards/RewardPops.h"

#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {

ZissekiPop::ZissekiPop() : StandInPop("ZissekiPop") {}

HouchiBonusPop::HouchiBonusPop()
    : StandInPop("HouchiBonusPop", {{ACTION_BUTTON, BTN_FLG_WATCH, "SE_button_ok"}}) {}

void HouchiBonusPop::startPop() {
    // Idle money of 500 gives a rewardMoney of 1000; without a Main or Pro the earlier value
    // stays.
    if (Main* m = Main::getInstance(); m && m->pro) rewardMoney = m->pro->houchiMoney * 2;
    BasePop::startPop();
}

HouchiBaiPop::HouchiBaiPop() : StandInPop("HouchiBaiPop") {}

void HouchiBaiPop::startPop(double a) {
    amount = a;
    BasePop::startPop();
}

ZissekiHoushuPop::ZissekiHoushuPop() : StandInPop("ZissekiHoushuPop") {}

void ZissekiHoushuPop::startPop(bool total) {
    mokuhyouTotalFlg = total;
    BasePop::startPop();
}

KanemochiKekkaPop::KanemochiKekkaPop()
    : StandInPop(SYMBOL) {}

}  // namespace mofu
