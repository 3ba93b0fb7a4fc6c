#pragma once

#include "runtime/MovieClip.h"
#include "shell/IFScene.h"

namespace mofu::test {

// A scene whose steps do nothing: a place for clips that the scene manager treats as a scene's.
struct IdleScene : rt::MovieClip, IFScene {
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

}  // namespace mofu::test
