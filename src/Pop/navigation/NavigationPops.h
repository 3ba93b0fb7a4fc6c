#pragma once

#include <functional>

#include "Pop/StandInPop.h"

namespace mofu {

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

// The boss won: its close frees the capture hold and brings the main music back.
class BossWinPop : public StandInPop {
public:
    BossWinPop();
    void startPop(int gazouNo, int buildGazouNo);
    void closePop() override;
    int gazouNo = 0, buildGazouNo = 0;
};

// Sharing: the popup stays open after handing its message to the share sheet.
class SharePop : public StandInPop {
public:
    static constexpr int BTN_FLG_SHARE = 3;
    static constexpr int SHARE_TAG_MENU = 1;
    static constexpr int SHARE_TAG_BADGE = 2;
    static constexpr int SHARE_TAG_NIWATORI = 3;
    static constexpr int SHARE_TAG_SKILL = 4;
    static constexpr int SHARE_TAG_ZUKAN_NIWATORI = 5;
    static constexpr int SHARE_TAG_ZUKAN_NINGEN = 6;
    static constexpr int SHARE_TAG_COMPLETE = 7;
    static constexpr int SHARE_TAG_KANEMOCHI = 8;

    SharePop();
    void startPop(int tag, bool rectanVisible, int no = 0);
    void shareStart();
    int tag = 0;
    int no = 0;
    int shareCount = 0;
};

// Town completed: its close frees the capture hold and brings the main music back.
class NextAreaPop : public StandInPop {
public:
    NextAreaPop();
    void closePop() override;
};

}  // namespace mofu
