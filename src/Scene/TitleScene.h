#pragma once

#include <memory>

#include "runtime/Sprite.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"
#include "shell/BaseScene.h"

namespace mofu {

// The title screen: the title, the version and a start button that leads to the main scene.
class TitleScene : public BaseScene {
public:
    static constexpr const char* CLASS_NAME = "TitleScene";
    static constexpr const char* SYMBOL = "TitleScene";
    static constexpr rt::PartRef PARTS[] = {{"start_btn"}, {"ver_text"}, {"sinsa_text"}};

    explicit TitleScene(GameContextPtr context = nullptr);

    void _start() override;
    void _remove() override;

    void onStartButton();

    std::shared_ptr<rt::Sprite> startBtn;
    std::shared_ptr<rt::TextField> versionText;
    std::shared_ptr<rt::TextField> sinsaLabel;
};

}  // namespace mofu
