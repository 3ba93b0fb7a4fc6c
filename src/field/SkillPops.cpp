#include "field/SkillPops.h"

#include "shell/Main.h"

namespace mofu {

SkillOpenPop::SkillOpenPop() : StandInPop("SkillOpenPop", {}, false) {}

void SkillOpenPop::startPop(int no) {
    skillNo = no;
    count_ = 0;
    BasePop::startPop();
}

void SkillOpenPop::play_loop() {
    BasePop::play_loop();
    Main* m = Main::getInstance();
    if (stat > 0 && !closing() && ++count_ > (m ? m->fps : 24) * 3) closePop();
}

NewSkillPop::NewSkillPop() : StandInPop("NewSkillPop") {}

void NewSkillPop::startPop(int no) {
    skillNo = no;
    BasePop::startPop();
}

SkillResetPop::SkillResetPop() : StandInPop("SkillResetPop", {{ACTION_BUTTON, BTN_FLG_REWARD, "SE_button_ok"}}) {}

}  // namespace mofu
