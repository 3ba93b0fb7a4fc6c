#pragma once

#include "runtime/MovieClip.h"
#include "shell/IFScene.h"

namespace mofu {

// The base of every scene: a clip whose play_loop runs once per frame from _start until _remove, and
// rests from _taiki until _fukki. A scene that overrides one of these four calls the base's first; the
// subscription is weak, so a scene that is gone is never called.
class BaseScene : public rt::MovieClip, public IFScene {
public:
    using rt::MovieClip::MovieClip;

    void _start() override { startLoop(); }
    void play_loop() override {}
    void _remove() override { stopLoop(); }
    void _delete() override {}
    void _taiki() override { stopLoop(); }
    void _fukki() override { startLoop(); }
    void _chudan() override {}
    void _active() override {}

    // Whether play_loop runs on each frame.
    bool looping() const;

private:
    void startLoop();
    void stopLoop();
};

}  // namespace mofu
