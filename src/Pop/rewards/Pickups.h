#pragma once

#include "runtime/MovieClip.h"

namespace mofu {

// What the once-a-second tick puts on the field for the player to tap: the money chest, the diamond
// chest and the walking rich man. Frame 2 starts the entry; the chests stand in place from frame 54.
// A tap leaves BUTTON_FLG_TAKARA / BUTTON_FLG_KANEMOCHI in `buttonFlg`, which the scene reads and clears.
class PickupMC : public rt::MovieClip {
public:
    static constexpr int IN_PLACE_FRAME = 54;

    virtual void onTap() = 0;
    void play_loop() {}
    void _delete();

    int buttonFlg = 0;

protected:
    explicit PickupMC(const char* symbol);
};

class TakaraMC : public PickupMC {
public:
    static constexpr const char* SYMBOL = "TakaraMC";
    static constexpr int BUTTON_FLG_TAKARA = 1;
    TakaraMC() : PickupMC(SYMBOL) {}
    // Only while the chest's timer has run out.
    void onTap() override;
};

class SubTakaraMC : public PickupMC {
public:
    static constexpr const char* SYMBOL = "SubTakaraMC";
    static constexpr int BUTTON_FLG_TAKARA = 1;
    SubTakaraMC() : PickupMC(SYMBOL) {}
    void onTap() override;
};

class KanemochiMC : public PickupMC {
public:
    static constexpr const char* SYMBOL = "KanemochiMC";
    static constexpr int BUTTON_FLG_KANEMOCHI = 1;
    KanemochiMC() : PickupMC(SYMBOL) {}
    // Not while the camera is on its way home.
    void onTap() override;
};

}  // namespace mofu
