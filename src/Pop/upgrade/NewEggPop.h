#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// A new egg from a freed cage: it holds the battle while `openFlg` is set (from its start to its close);
// its close frees the capture hold and brings the main music back.
class NewEggPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "NewEggPop";
    static constexpr int BACKGROUND_GONE_FRAME = 14;

    explicit NewEggPop(GameContextPtr context);
    void startPop(int niwatoriNo);
    void setEggData(int niwatoriNo);
    void closePop() override;
    void play_loop() override;
    bool blocksBattle() const override { return openFlg; }

    int niwatoriNo = 0;
    bool openFlg = false;
};

}  // namespace mofu
