#pragma once

#include <array>
#include <memory>

#include "Pop/BasePop.h"

namespace rt {
class Bitmap;
class BitmapData;
}

namespace mofu {

// The new chicken: an egg cracks, the kind comes out flapping, its name shows; close and share wake at
// frame 174. It shows the rectangle ad in place of the banner for its whole life.
class KyoukaNewMofuPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KyoukaNewMofuPop";
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int BUTTONS_LIVE_FRAME = 174;
    static constexpr int FLAP_FROM_FRAME = 92;
    static constexpr double BATTLE_PICTURE_DROP = 9;

    KyoukaNewMofuPop(GameContextPtr context, int niwatoriNo);
    void startPop();
    void closePop() override;
    void play_loop() override;

    int niwatoriNo;
    int animeCount = 0, animeKomaNo = 0;
    std::array<std::shared_ptr<rt::BitmapData>, 3> niwatoriHabatakuBitmapData{};
    // What the chicken holder shows now (for checks).
    std::shared_ptr<rt::BitmapData> shownChicken() const;
    std::shared_ptr<rt::BitmapData> shownEgg() const;

private:
    void registerShare();
    void setButtonsLive(bool on);

    std::shared_ptr<rt::Bitmap> chicken_, egg_;
    double chickenX_ = 0;
    int lastStepFrame_ = 0;
    bool buttonsLive_ = false;
};

}  // namespace mofu
