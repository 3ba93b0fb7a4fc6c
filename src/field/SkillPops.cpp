#include "field/SkillPops.h"

#include <string>

#include "runtime/TextField.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

std::string skillName(int no) {
    Main* m = Main::getInstance();
    return m && m->pro && m->pro->dataTables ? m->pro->dataTables->getSkillDataName(no) : std::string();
}

void setText(BasePop& pop, const char* path, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(pop.findByPath(path))) t->setText(text);
}

}  // namespace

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

SkillUsePop::SkillUsePop() : StandInPop("SkillUsePop", {{ACTION_BUTTON, BTN_FLG_USE, "SE_button_ok"}}) {}

void SkillUsePop::startPop(int no, int m) {
    skillNo = no;
    mode = m;
    setText(*this, "_mc/title/title_text", skillName(no));
    setText(*this, "_mc/action_btn/label", m == MODE_READY ? "使う" : m == MODE_ACTIVE ? "使用中" : "休憩中");
    if (m != MODE_READY)
        if (auto b = findByPath(ACTION_BUTTON)) b->setAlpha(0.5);
    BasePop::startPop();
}

SkillUngetPop::SkillUngetPop() : StandInPop("SkillUngetPop") {}

void SkillUngetPop::startPop(int no) {
    skillNo = no;
    Main* m = Main::getInstance();
    Tables* t = m && m->pro ? m->pro->dataTables.get() : nullptr;
    if (t)
        setText(*this, "_mc/body_text",
                "町" + std::to_string(t->getSkillDataFieldKey(no)) + "の" + std::to_string(t->getSkillDataAreaKey(no)) +
                    "番地で解放");
    BasePop::startPop();
}

NewSkillPop::NewSkillPop() : StandInPop("NewSkillPop") {}

void NewSkillPop::startPop(int no) {
    skillNo = no;
    BasePop::startPop();
}

SkillResetPop::SkillResetPop() : StandInPop("SkillResetPop", {{ACTION_BUTTON, BTN_FLG_REWARD, "SE_button_ok"}}) {}

}  // namespace mofu
