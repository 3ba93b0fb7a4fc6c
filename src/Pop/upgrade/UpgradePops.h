#pragma once

#include "Pop/StandInPop.h"

namespace mofu {

// The chicken upgrade panel at the bottom of the screen; the scene opens and closes it.
class KyoukaNiwatoriPop : public StandInPanel {
public:
    static constexpr int BTN_FLG_ZUKAN = 1;
    KyoukaNiwatoriPop();
};

// A new egg from a freed cage: it holds the battle while `openFlg` is set (from its start to its close);
// its close frees the capture hold and brings the main music back.
class NewEggPop : public StandInPop {
public:
    NewEggPop();
    void startPop(int niwatoriNo);
    void closePop() override;
    bool blocksBattle() const override { return openFlg; }

    int niwatoriNo = 0;
    bool openFlg = false;
};

}  // namespace mofu
