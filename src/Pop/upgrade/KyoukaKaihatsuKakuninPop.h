#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// Asks to hatch the egg of one chicken kind for its price. It keeps the kind it was opened for; the
// scene pays through the game state, which checks the money and the egg again at that moment. At
// tutorial stage 4 it shows a pointer and cannot be closed.
class KyoukaKaihatsuKakuninPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KyoukaKaihatsuKakuninPop";
    static constexpr int BTN_FLG_UMIDASU = 2;

    explicit KyoukaKaihatsuKakuninPop(GameContextPtr context);
    void startPop(int niwatoriNo);
    void setKyoukaKakuninData(int niwatoriNo);

    int niwatoriNo = 0;

protected:
    void press(int flag) override;
};

// The same offer paid by a rewarded video, free of charge; nothing in the game opens it.
class KyoukaRewardKaihatsuKakuninPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KyoukaRewardKaihatsuKakuninPop";
    static constexpr const char* PLACEMENT = "kyoukaRewardKaihatsuKakuninPop";
    static constexpr int BTN_FLG_REWARD = 2;

    explicit KyoukaRewardKaihatsuKakuninPop(GameContextPtr context);
    void startPop(int niwatoriNo);
    // Taps back on once the video has answered.
    void videoAnswered();

    int niwatoriNo = 0;
};

}  // namespace mofu
