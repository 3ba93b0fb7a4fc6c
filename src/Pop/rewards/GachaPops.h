#pragma once

#include "Pop/StandInPop.h"

namespace mofu {

// The chick-stock refill offer: a video refills the stock.
class HojuPop : public StandInPop {
public:
    static constexpr int BTN_FLG_AD = 3;
    HojuPop();
    void setTaps(bool on) { setTapsOn(on); }
};

// The skill roulette: a free spin starts one random skill of the first three; the rainbow spin (a
// video, free during its lesson) starts all three.
class GachaPop : public StandInPop {
public:
    static constexpr int BTN_FLG_NORMAL = 3;
    static constexpr int BTN_FLG_RAINBOW = 4;
    GachaPop();
};

// The roulette's result of type `gachaType`.
class GachaResultPop : public StandInPop {
public:
    static constexpr int BTN_FLG_ONRMORE = 2;
    GachaResultPop();
    void startPop(int gachaType);
    void play_loop() override;
    int gachaType = 0;
};

// The choice between a plain and a rainbow spin; it has no close button.
class GachaRainbowPop : public StandInPop {
public:
    static constexpr int BTN_FLG_NORMAL = 1;
    static constexpr int BTN_FLG_RAINBOW = 2;
    GachaRainbowPop();
};

}  // namespace mofu
