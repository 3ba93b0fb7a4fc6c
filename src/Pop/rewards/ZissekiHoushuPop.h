#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// What a reward notice tells: already paid when the notice is asked for, so a notice that waits for
// another to close loses nothing.
struct RewardNotice {
    enum Kind { Coin, Diamond, Item };
    Kind kind = Coin;
    double amount = 0;
    // Chest and fever coins carry a leading "×".
    bool cross = false;
};

// The reward notice: what was received, with its picture; "SE_coin" as it opens.
class ZissekiHoushuPop : public BasePop {
public:
    explicit ZissekiHoushuPop(GameContextPtr context);
    void startPop(const RewardNotice& notice);
    const RewardNotice& notice() const { return notice_; }

private:
    RewardNotice notice_;
};

}  // namespace mofu
