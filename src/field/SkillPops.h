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

}  // namespace mofu
