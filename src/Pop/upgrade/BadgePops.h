#pragma once

#include "Pop/BasePop.h"

namespace rt {
class TextField;
}

namespace mofu {

// The badge purchase confirmation: the chosen shop badge with its price; the buy button shows only
// while the diamonds cover the price (decided when it opens). It keeps the badge it was opened for; the
// purchase itself is the scene's, re-checked when it is made.
class BadgeKaihatsuKakuninPop : public BasePop {
public:
    static constexpr int BTN_FLG_UMIDASU = 2;

    explicit BadgeKaihatsuKakuninPop(GameContextPtr context);
    void startPop(int no);
    void setKyoukaKakuninData(int no);

    int badgeNo() const { return badgeNo_; }
    bool buyOffered() const;

private:
    int badgeNo_ = 0;
};

// The new-badge reveal: an animated presentation with the rectangle ad; close and share work once the
// opening has come to rest.
class BadgePop : public BasePop {
public:
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int REST_FRAME = 138;

    BadgePop(GameContextPtr context, int no);
    void startPop();
    void closePop() override;
    void play_loop() override;

    int badgeNo() const { return badgeNo_; }

private:
    void setButtonsOn(bool on);

    int badgeNo_;
    bool buttonsOn_ = false;
};

}  // namespace mofu
