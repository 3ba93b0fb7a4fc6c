#pragma once

#include <memory>

#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "services/CallRecord.h"
#include "shell/IFScene.h"

namespace mofu {

class Main;

// The game screen, as far as the shell needs it: its frame loop, its ad modes, and saving on a pause and
// paying the time away on the return through the game state.
class MainScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "MainScene";

    MainScene();

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    int loopCount = 0;
    const CallRecord& record() const { return record_; }

private:
    void subscribeLoop();

    std::weak_ptr<Main> main_;
    CallRecord record_;
};

}  // namespace mofu
