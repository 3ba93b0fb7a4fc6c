#pragma once

#include "Pop/StandInPop.h"

namespace mofu {

// The skill-unlock animation: no buttons; it closes itself once shown for more than three seconds.
class SkillOpenPop : public StandInPop {
public:
    SkillOpenPop();
    void startPop(int skillNo);
    void play_loop() override;

    int skillNo = 0;

private:
    int count_ = 0;
};

// The skill's confirmation: mode 1 (ready) offers the use button; mode 2 (active) and 3 (cooling) only
// say so. It holds the battle and every skill countdown while open.
class SkillUsePop : public StandInPop {
public:
    static constexpr int MODE_READY = 1;
    static constexpr int MODE_ACTIVE = 2;
    static constexpr int MODE_COOL = 3;
    static constexpr int BTN_FLG_USE = 2;

    SkillUsePop();
    void startPop(int skillNo, int mode);

    int skillNo = 0;
    int mode = MODE_READY;
};

// Where a locked skill is unlocked.
class SkillUngetPop : public StandInPop {
public:
    SkillUngetPop();
    void startPop(int skillNo);

    int skillNo = 0;
};

// The new skill, after its unlock animation.
class NewSkillPop : public StandInPop {
public:
    static constexpr int BTN_FLG_SHARE = 2;
    NewSkillPop();
    void startPop(int skillNo);
    int skillNo = 0;
};

// The offer to end every cool-down with a video.
class SkillResetPop : public StandInPop {
public:
    static constexpr int BTN_FLG_REWARD = 2;
    SkillResetPop();
};

}  // namespace mofu
