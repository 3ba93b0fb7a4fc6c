#include "Pop/rewards/RewardPops.h"

#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {

ZissekiPop::ZissekiPop() : StandInPop("ZissekiPop", "ミッション", "毎日のミッションと目標") {}

HouchiBonusPop::HouchiBonusPop()
    : StandInPop("HouchiBonusPop", "おかえりなさい", "", {{"_mc/action_btn", BTN_FLG_WATCH, "SE_button_ok"}}) {}

void HouchiBonusPop::startPop() {
    if (Main* m = Main::getInstance(); m && m->pro) rewardMoney = m->pro->houchiMoney * 2;
    BasePop::startPop();
}

HouchiBaiPop::HouchiBaiPop() : StandInPop("HouchiBaiPop", "お金が2倍！", "") {}

void HouchiBaiPop::startPop(double a) {
    amount = a;
    BasePop::startPop();
}

NoAdPop::NoAdPop() : StandInPop("NoAdPop", "動画がありません", "しばらくしてからお試しください") {}

KanemochiKekkaPop::KanemochiKekkaPop()
    : StandInPop("KanemochiKekkaPop", "フィーバー結果", "", {}, SYMBOL) {}

}  // namespace mofu
