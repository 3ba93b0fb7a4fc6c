#pragma once

#include <functional>

#include "Pop/StandInPop.h"
#include "Pop/navigation/SharePop.h"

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

// Town completed: its close frees the capture hold and brings the main music back.
class NextAreaPop : public StandInPop {
public:
    NextAreaPop();
    void closePop() override;
};

}  // namespace mofu
