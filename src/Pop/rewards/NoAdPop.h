#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// Tells the player that no rewarded video could be shown; it grants nothing and the screen that asked
// stays open beneath it.
class NoAdPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "NoAdPop";
    explicit NoAdPop(GameContextPtr context);
};

}  // namespace mofu
