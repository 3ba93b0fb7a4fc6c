#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// The settings menu: music and effect switches, a volume bar for each, and links to the review page,
// the LINE popup, sharing and help. Its buttons only leave flags for the scene; its own step moves a
// held volume knob after the pointer.
class MenuPop : public BasePop {
public:
    static constexpr double SCROLL_POSITION_X_MIN = 0;
    static constexpr double SCROLL_POSITION_X_MAX = 188;

    static constexpr int BTN_FLG_REVIEW = 2;
    static constexpr int BTN_FLG_LINE = 3;
    static constexpr int BTN_FLG_SWITCH_BGM = 4;
    static constexpr int BTN_FLG_SWITCH_SE = 5;
    static constexpr int BTN_FLG_VOLBAR_BGM = 6;
    static constexpr int BTN_FLG_VOLBAR_SE = 7;
    static constexpr int BTN_FLG_MOVE = 8;
    static constexpr int BTN_FLG_UP = 9;
    static constexpr int BTN_FLG_SHARE = 10;
    static constexpr int BTN_FLG_HELP = 11;

    static constexpr int BAR_BGM = 1;
    static constexpr int BAR_SE = 2;

    // The volume for a knob position: hundredths, cut (187 px gives 0.99, 1 px gives 0).
    static double volumeAt(double knobX);

    explicit MenuPop(GameContextPtr context);
    void startPop();
    void play_loop() override;
    void clearFlags() override;
    void _delete() override;

    void changeSwitchBGM();
    void changeSwitchSE();
    // The finger is lifted: the held knob takes the release point once more and is let go.
    void letGo();

    int buttonMoveFlg = 0;
    int barTapFlg = 0;
    double onScrollBarX = 0;

    double knobX(int bar) const;

private:
    void registerBars();
    void moveHeldKnob();
    void showVolume(int bar, double volume);
    std::shared_ptr<rt::DisplayObject> barOf(int bar) const;
    void placeKnob(int bar, double x, double volume);

    bool barsRegistered_ = false;
};

}  // namespace mofu
