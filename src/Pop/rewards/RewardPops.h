#pragma once

#include "Pop/StandInPop.h"
#include "Pop/rewards/NoAdPop.h"

namespace mofu {

// The missions popup.
class ZissekiPop : public StandInPop {
public:
    ZissekiPop();
};

// The idle bonus: take the money, or double it with a video.
class HouchiBonusPop : public StandInPop {
public:
    static constexpr int BTN_FLG_WATCH = 2;
    HouchiBonusPop();
    void startPop();
    double rewardMoney = 0;
    int houchiDaiya = 0;
};

// The doubled idle money notice.
class HouchiBaiPop : public StandInPop {
public:
    HouchiBaiPop();
    void startPop(double amount);
    double amount = 0;
};

// The reward notice after a chest, the fever or a mission.
class ZissekiHoushuPop : public StandInPop {
public:
    ZissekiHoushuPop();
    void startPop(bool mokuhyouTotalFlg = false);
    bool mokuhyouTotalFlg = false;
};

// The fever result: a long reveal whose first 19 frames leave the battle running.
class KanemochiKekkaPop : public StandInPop {
public:
    static constexpr const char* SYMBOL = "KanemochiKekkaPop";
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int BTN_FLG_REWARD = 3;
    static constexpr int BLOCK_FROM_FRAME = 20;
    KanemochiKekkaPop();
    bool blocksBattle() const override { return currentFrame() >= BLOCK_FROM_FRAME; }
};

}  // namespace mofu
