#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// A boss building taken in the first run (not the town's last): the boss and its building, with the
// rectangle ad. The close button takes taps from the end of the opening.
class BossWinPop : public BasePop {
public:
    static constexpr int CLOSE_ENABLED_FRAME = 149;

    explicit BossWinPop(GameContextPtr context);
    void startPop(int gazouNo, int buildGazouNo);
    void closePop() override;
    void play_loop() override;
};

}  // namespace mofu
