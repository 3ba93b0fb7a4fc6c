#pragma once

#include <functional>

#include "Pop/StandInPop.h"
#include "Pop/navigation/SharePop.h"

namespace mofu {

// The settings menu: its flags, and the two fields the scene reads and sets.
class MenuPop : public StandInPop {
public:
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

    MenuPop();
    void clearFlags() override;
    void changeSwitchBGM() {}
    void changeSwitchSE() {}

    int buttonMoveFlg = 0;
    int barTapFlg = 0;
};

// The world map; with the move flag it plays the journey to the current town.
class WorldMapPop : public StandInPop {
public:
    WorldMapPop();
    void startPop(bool moveFlg = false);
    // After a journey: area 1 of the new town, and the scene rebuilt there.
    void closePop() override;
    bool moveFlg = false;
};

// The help pages; the end function is called once, from closePop.
class SetteiHelpPop : public StandInPop {
public:
    SetteiHelpPop();
    void startPop(int page = 1, bool tutoFlg = false, bool batuFlg = false, std::function<void()> endFunction = nullptr);
    void closePop() override;
    int page = 1;

private:
    std::function<void()> endFunction_;
};

// The review prompt: three pages; opened on page 1, its close ends it at once.
class ReviewPop : public StandInPop {
public:
    static constexpr int BTN_FLG_OMO = 2;
    static constexpr int BTN_FLG_MAA = 3;
    static constexpr int BTN_FLG_TUMA = 4;
    static constexpr int BTN_FLG_IIYO = 5;
    static constexpr int BTN_FLG_YAMETOKU = 6;

    ReviewPop();
    void startPop(int page);
    void changePage(int page);
    void closePop() override;
    int page = 1;

private:
    int openedPage_ = 1;
};

// The picture book: no timeline; its close ends it at once and it stays visible until the teardown.
class ZukanPop : public StandInPop {
public:
    static constexpr int BTN_FLG_SHARE_NINGEN = 2;
    static constexpr int BTN_FLG_SHARE_NIWATORI = 3;

    ZukanPop();
    void closePop() override;
    void play_loop() override {}
    int selectElementNo = 1;
};

// The boss won: its close frees the capture hold and brings the main music back.
class BossWinPop : public StandInPop {
public:
    BossWinPop();
    void startPop(int gazouNo, int buildGazouNo);
    void closePop() override;
    int gazouNo = 0, buildGazouNo = 0;
};

// The LINE friend invitation.
class LinePop : public StandInPop {
public:
    static constexpr int BTN_FLG_LINE = 3;
    LinePop();
};

// Town completed: its close frees the capture hold and brings the main music back.
class NextAreaPop : public StandInPop {
public:
    NextAreaPop();
    void closePop() override;
};

}  // namespace mofu
