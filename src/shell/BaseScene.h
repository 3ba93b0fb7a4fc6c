#pragma once

#include "runtime/MovieClip.h"
#include "shell/IFScene.h"

namespace mofu {

// The base of every scene: a clip whose play_loop runs once per frame from _start until _remove, and
// rests from _taiki until _fukki. A scene that overrides one of these four calls the base's first; the
// subscription is weak, so a scene that is gone is never called.
class BaseScene : public rt::MovieClip, public IFScene {
public:
    // A scene built from `symbol`, with the game's services.
    BaseScene(GameContextPtr context, std::string_view symbol) : rt::MovieClip(symbol),
          context_(context ? std::move(context) : std::make_shared<GameContext>()) {}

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

protected:
    // The game's services; every member may be empty in a test that builds the scene alone.
    const GameContext& ctx() const { return *context_; }
    const GameContextPtr& contextPtr() const { return context_; }

private:
    void startLoop();
    void stopLoop();

    GameContextPtr context_;
};

}  // namespace mofu
