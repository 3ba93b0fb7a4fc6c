#pragma once

#include "Pop/StandInPop.h"

namespace mofu {

// The boss's entry notice: no buttons; at its last frame it marks the boss as out and the story due.
class BossDetaPop : public StandInPop {
public:
    static constexpr int SHOWN_STEPS = 48;
    BossDetaPop();
    void play_loop() override;

private:
    int shownSteps_ = 0;
};

// The confirmation to build the facility `facilityNo` of the game state names.
class TownlistKounyuKakuninPop : public StandInPop {
public:
    static constexpr int BTN_FLG_FACILITY_UMIDASU = 2;
    TownlistKounyuKakuninPop();
    void startPop();
    int facilityNo = 0;
};

// The new facility; its close forgets which facility it was.
class TownListNewSetsubiPop : public StandInPop {
public:
    static constexpr int BTN_FLG_SHARE = 2;
    TownListNewSetsubiPop();
    void closePop() override;
};

// The detail of the town `townSelectFieldNo` of the game state names, under the header.
class TownListDetailPop : public StandInPop {
public:
    TownListDetailPop();
};

// A building conquered (nothing in the game opens it); its share button does nothing.
class BuildingSeiatsuPop : public StandInPop {
public:
    static constexpr int BTN_FLG_SHARE = 2;
    BuildingSeiatsuPop();
};

}  // namespace mofu
