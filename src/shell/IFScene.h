#pragma once

namespace mofu {

// The interface every scene clip carries out; the scene controller drives scenes through it, and the
// input registry and the list scroll use it as a marker of a scene.
class IFScene {
public:
    virtual ~IFScene() = default;
    virtual void _start() = 0;
    virtual void play_loop() = 0;
    virtual void _remove() = 0;
    virtual void _delete() = 0;
    virtual void _taiki() = 0;
    virtual void _fukki() = 0;
    virtual void _chudan() = 0;
    virtual void _active() = 0;
};

}  // namespace mofu
