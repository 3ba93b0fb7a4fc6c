#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// The idle-time bonus: the money earned while away, a gauge of how full it is, the time away out of 120
// minutes, the diamond extra and the next chicken to hatch. Its close takes the bonus; the video doubles
// the money (and pays no diamonds).
class HouchiBonusPop : public BasePop {
public:
    static constexpr int BTN_FLG_WATCH = 2;

    explicit HouchiBonusPop(GameContextPtr context);
    void startPop();
    void setHouchiBonusData();
    void setVideoTaps(bool on) { if (!closing()) setTapsOn(on); }

    double houchiMoney = 0;
    double rewardMoney = 0;
    int houchiDaiya = 0;
    double gauge = 0;
};

// The doubled idle money, confirmed.
class HouchiBaiPop : public BasePop {
public:
    explicit HouchiBaiPop(GameContextPtr context);
    void startPop(double reward);
    double amount = 0;
};

}  // namespace mofu
