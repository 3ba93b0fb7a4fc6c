#pragma once

#include <string>

#include "Scene/SceneRoutes.h"

namespace mofu {

// The skill bar: the taps on its buttons and their use popups, the cut-ins of a skill used, the unlock
// and new-skill reveals and the reset of the cooling skills for a video.
class SkillRoutes : public SceneRoutes {
public:
    using SceneRoutes::SceneRoutes;

    void registerInput();
    void onSkillButton(int skillNo);
    void onSkillAllButton();
    // The use path of a skill confirmed in its popup: its cut-in, its active phase, its item and, for the
    // chick squad, the launch a second later.
    void useSkill(int skillNo);
    // Each frame: the cut-ins play and are forgotten once they have ended; the buttons count down.
    void cutinStep();
    void buttonStep();

    void openSkillOpenPop(int skillNo);
    void openNewSkillPop();
    void openSkillResetPop();
    // The callback of the reset video takes the result; its grant acts only while the offer is there.
    void adCallbackSkillReset(const std::string& result);
    void adCallbackSyoriSkillReset();

    void routeSkillUse(BasePop& pop, int flag);
    void teardownSkillOpen(BasePop& gone);
    void routeNewSkill(BasePop& pop, int flag);
    void routeSkillReset(BasePop& pop, int flag);
};

}  // namespace mofu
