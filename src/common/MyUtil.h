#pragma once

#include "common/MyUtilExtra.h"

namespace rt {
class DisplayObject;
}

namespace mofu {

class MyUtil : public MyUtilExtra {
public:
    // Lightness below 0 darkens (-1 black), above 0 lightens (1 white); replaces any earlier colour
    // transform and keeps the opacity.
    static void meidoChange(rt::DisplayObject& obj, double lightness);
    // truncate(r x (nMax - nMin + 1)) + nMin, r uniform in [0, 1): nMin to nMax inclusive.
    static int xGetRandom(int nMin, int nMax);
};

}  // namespace mofu
