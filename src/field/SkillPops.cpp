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

}  // namespace mofu
