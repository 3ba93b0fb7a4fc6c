#pragma once

#include <functional>

#include "Pop/BasePop.h"

namespace mofu {

// Asks to rank up one chicken kind at its gate level. It keeps the kind it was opened for; the scene
// pays through the game state, which checks the gate and the money again at that moment.
class RankupKakuninPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "RankupKakuninPop";
    static constexpr int BTN_FLG_RANKUP = 2;

    explicit RankupKakuninPop(GameContextPtr context);
    void startPop(int niwatoriNo, std::function<void()> endFunction = nullptr);
    void setKyoukaKakuninData(int niwatoriNo);
    // Runs the end callback at every call.
    void closePop() override;

    int niwatoriNo = 0;
    std::function<void()> endCallBack;
};

// The new rank in large digits, with the rectangle ad in place of the banner.
class RankupPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "RankupPop";
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr double TENS_SHIFT = 26;

    RankupPop(GameContextPtr context, int niwatoriNo);
    void startPop();
    void closePop() override;
    void setNumbers(const std::string& text);

    int niwatoriNo;
};

}  // namespace mofu
