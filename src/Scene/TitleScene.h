#pragma once

#include <memory>

#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"
#include "services/CallRecord.h"
#include "shell/IFScene.h"

namespace mofu {

class Main;

// The title screen: the title, the version and a start button that leads to the main scene.
class TitleScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "TitleScene";
    static constexpr const char* SYMBOL = "TitleScene";
    static constexpr rt::PartRef PARTS[] = {{"start_btn"}, {"ver_text"}, {"sinsa_text"}};

    TitleScene();

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override {}
    void _active() override {}

    void onStartButton();

    std::shared_ptr<rt::Sprite> startBtn;
    std::shared_ptr<rt::TextField> versionText;
    std::shared_ptr<rt::TextField> sinsaLabel;
    int loopCount = 0;
    const CallRecord& record() const { return record_; }

private:
    std::weak_ptr<Main> main_;
    CallRecord record_;
};

}  // namespace mofu
