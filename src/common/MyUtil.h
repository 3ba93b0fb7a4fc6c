#pragma once

#include "common/MyUtilExtra.h"

namespace mofu {

class MyUtil : public MyUtilExtra {
public:
    // truncate(r x (nMax - nMin + 1)) + nMin, r uniform in [0, 1): nMin to nMax inclusive.
    static int xGetRandom(int nMin, int nMax);
};

}  // namespace mofu
