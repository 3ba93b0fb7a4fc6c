#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

namespace mofu {

// A popup a dialogue opens and waits for: the close calls the end function once, as the close
// animation starts, and forgets it.
class EndCallbackPop : public BasePop {
public:
    using BasePop::BasePop;
    void startPop(std::function<void()> endCallbackFunctionTemp = nullptr);
    void closePop() override;

private:
    std::function<void()> endCallbackFunction;
};

// The mother hen's name: typed on the input pane, checked on the confirmation pane, then stored in the
// game state's player name.
class OpNamePop : public EndCallbackPop {
public:
    static constexpr const char* SYMBOL = "OpNamePop";
    static constexpr rt::PartRef PARTS[] = {
        {"_mc/name_input"}, {"_mc/name_input/name_input_text"}, {"_mc/name_input/okBtn"}, {"_mc/name_input/ngBtn"},
        {"_mc/name_kakunin"}, {"_mc/name_kakunin/name_text"}, {"_mc/name_kakunin/nameOkBtn"},
        {"_mc/name_kakunin/closeBtn"}};
    // The longest name the field takes: it fits the dialogue's name plate.
    static constexpr int NAME_MAX_CHARS = 10;

    explicit OpNamePop(GameContextPtr context = nullptr);

    void startPop(std::function<void()> endCallbackFunctionTemp = nullptr);
    // The keyboard opening and closing over the input field.
    void onActivate();
    void onDeactivate();
    void onOKBtn();
    void onNGBtn();
    void onCloseBtn();

    std::shared_ptr<rt::DisplayObject> name_input, name_kakunin, okBtn, ngBtn, nameOkBtn, closeBtn;
    std::shared_ptr<rt::TextField> name_input_text, name_text;
    bool firstFlg = false;

protected:
    void press(int flag) override;

private:
    std::string typedName() const;
    void showOk(bool ok);
};

// The ending certificate dated today. Its buttons work once the certificate's animation has reached
// frame 369 of the inner clip.
class EdPop : public EndCallbackPop {
public:
    static constexpr const char* SYMBOL = "EdPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/shareBtn"}, {"_mc/ed_shojo"}, {"_mc/adDummy"}};
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int BUTTONS_ON_FRAME = 369;

    explicit EdPop(GameContextPtr context = nullptr);

    void startPop(std::function<void()> endCallbackFunctionTemp = nullptr);
    void play_loop() override;

    std::shared_ptr<rt::DisplayObject> closeBtn, shareBtn, ed_shojo;
};

}  // namespace mofu
