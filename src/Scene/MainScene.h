#pragma once

#include <memory>

#include "runtime/TextField.h"
#include "shell/BaseScene.h"

namespace mofu {

class Main;

// The game screen, as far as the shell needs it: its frame loop, its ad modes, and saving on a pause and
// paying the time away on the return through the game state.
class MainScene : public BaseScene {
public:
    static constexpr const char* CLASS_NAME = "MainScene";

    MainScene();

    void _start() override;
    void _remove() override;
    void _delete() override;
    void _chudan() override;
    void _active() override;

private:
    std::weak_ptr<Main> main_;
};

}  // namespace mofu
