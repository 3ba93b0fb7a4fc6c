#pragma once

#include "runtime/MovieClip.h"

namespace mofu {

// The hidden mother-hen anchor: chickens and chicks start their entry from its position.
class MotherMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "MotherMC";
    static constexpr int ATTACK = 1, LOSE = 2, TAIKI = 3, MOVE = 4, TOUJYOU = 5, DAMAGE = 5;
    static constexpr int SHUTUGEN_CUTIN = 1, TODOME_CUTIN = 2;

    MotherMC();
    void play_loop() {}
    void _delete();
    // Its drawn size, measured once (the mother test reads it for every enemy every frame).
    double anchorWidth() const { return width_ * scaleX(); }
    double anchorHeight() const { return height_ * scaleY(); }

    int motherStatus = 5;
    int cutinStatus = 0;

private:
    double width_ = 0, height_ = 0;
};

}  // namespace mofu
