#pragma once

#include "Pop/PopPiece.h"
#include "Pop/BasePop.h"
#include "runtime/MovieClip.h"

namespace mofu {

class Pro;

// The rich man walking on the field; a tap leaves the flag unless the camera travels.
class KanemochiMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "KanemochiMC";
    static constexpr int BUTTON_FLG_KANEMOCHI = 1;
    static constexpr double START_X = -20;
    static constexpr double START_Y = 700;

    explicit KanemochiMC(GameContextPtr context);
    void play_loop();
    void onKanemochiButton();
    void _delete();

    int buttonFlg = 0;

private:
    bool registered_ = false;
};

// The fever invitation: start, help or close.
class KanemochiPop : public BasePop {
public:
    static constexpr int BTN_FLG_REWARD = 2;
    static constexpr int BTN_FLG_HELP = 3;
    explicit KanemochiPop(GameContextPtr context);
};

// The curtain over the field at a fever's start: it closes, the field turns to the fever behind it and
// it opens again on the start banner (the first time, on the help).
class CurtainMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "CurtainMC";
    static constexpr int HELP_FRAME = 42;

    enum class Step { None, OpenHelp, StartBanner };

    CurtainMC();
    void closeCurtain();
    void openCurtain();
    // One frame of the curtain; says what the scene is to do.
    Step play_loop(Pro& p, int fps);
    void _delete() { stop(); }

    bool openFlg = false;
    int openCount = 0;
};

// The fever result: the knock-outs, a bubble by tier and the pay-out, paid as it opens. The close, video
// and share buttons take taps from frame 144.
class KanemochiKekkaPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KanemochiKekkaPop";
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int BTN_FLG_REWARD = 3;
    static constexpr int BLOCK_FROM_FRAME = 20;
    static constexpr int BUTTONS_FRAME = 144;

    explicit KanemochiKekkaPop(GameContextPtr context);
    void startPop();
    void closePop() override;
    void play_loop() override;
    bool blocksBattle() const override { return currentFrame() >= BLOCK_FROM_FRAME; }
    void setVideoTaps(bool on);

    int knockOuts = 0;
    double payout = 0;
    int hatchable = 0;

private:
    void setButtons(bool on);
};

}  // namespace mofu
