#pragma once

#include <memory>

#include "runtime/MovieClip.h"

namespace rt {
class DisplayObjectContainer;
}  // namespace rt

namespace mofu {

// A short effect shown where the screen is tapped. It never takes a tap itself. Frame 24 stops it; an
// owner calls playLoop every frame so that the effect hides itself once it has stopped on its last frame.
class EffectMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "EffectMC";

    EffectMC();

    // The document object the effect stands in, raised to its top at each start.
    std::weak_ptr<rt::DisplayObjectContainer> main;

    bool isDisp() const { return _isDisp; }
    // From frame 1 at (posX, posY), nested clips playing too, on top of main's children.
    void startAnim(double posX, double posY);
    // Hidden on the last frame, every clip stopped, off the stage.
    void stopAnim();
    void playLoop();

private:
    bool _isDisp = false;
};

// An effect shown once when played from frame 2: frame 1 stops and hides it, frame 2 shows it, frame 26
// stops and hides it again.
class EffectTapButton : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "EffectTapButton";

    EffectTapButton();
};

}  // namespace mofu
