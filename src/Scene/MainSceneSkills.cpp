// The main scene's overlays and skill bar: the fever banners, the skill buttons with their taps and the
// skill cut-ins.
#include <algorithm>
#include <string>

#include "Scene/MainScene.h"
#include "field/FeverBannerMC.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "field/SkillPops.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Event.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// An index outside the vector reads as 0, so a skill with no entry counts as having no interval
// left and as not obtained.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0; }

constexpr double CUTIN_X = 320;
constexpr double CUTIN_Y = 560;

}  // namespace

// This is the same object that the dialogues switch through StoryControl::TutYubiMother, so a
// change by either side shows for both.
void MainScene::showFeverFinger() {
    if (tut_yubi_mother) tut_yubi_mother->setVisible(true);
}

void MainScene::feverBannerStep() {
    const bool help = isOpen(PopField::setteiHelpPop);
    if (fever_start) fever_start->step(*this, help);
    if (fever_finish) fever_finish->step(*this, help);
}

// Each cut-in runs its frame before its deleteFlg is tested, so one that finishes in this frame
// also leaves in this frame. Resetting the pointer matters beyond the memory: the tap handlers
// refuse taps for as long as it is set.
void MainScene::skillCutinStep() {
    if (skillCutin) {
        skillCutin->play_loop();
        if (skillCutin->deleteFlg) {
            removeChild(skillCutin);
            skillCutin.reset();
        }
    }
    if (skillCutinAll) {
        skillCutinAll->play_loop();
        if (skillCutinAll->deleteFlg) {
            removeChild(skillCutinAll);
            skillCutinAll.reset();
        }
    }
}

void MainScene::skillButtonStep() {
    for (int i = 1; i <= Pro::SKILL_MAX; ++i)
        if (skillButtonVec[i]) skillButtonVec[i]->play_loop(*this);
}

// The listeners hold the scene weakly, so they neither keep it alive nor call into it once it is
// gone. Each one copies its own i, which is how a tap knows its skill number.
void MainScene::registerSkillInput() {
    Main* m = main();
    if (!m) return;
    std::weak_ptr<MainScene> weak = self<MainScene>();
    if (m->myClickManager)
        for (int i = 1; i <= Pro::SKILL_MAX; ++i)
            if (skillButtonVec[i])
                m->myClickManager->addEventListener(skillButtonVec[i], [weak, i](rt::MouseEvent&) {
                    if (auto s = weak.lock()) s->onSkillButton(i);
                });
    if (m->buttonManager && main_skill_button_all) {
        m->buttonManager->addEventListenerDownUp(main_skill_button_all, [weak](rt::MouseEvent&) {
            if (auto s = weak.lock()) s->onSkillAllButton();
        }, 0.9);
        m->buttonManager->changeSoundEfect(main_skill_button_all, "SE_button_ok");
    }
}

// The number is recorded even when an open cage or a running cut-in then refuses the tap. After
// that the lock is tested before the interval, so a locked skill gets the unget popup whatever its
// interval says.
void MainScene::onSkillButton(int n) {
    Pro* p = pro();
    if (!p || n < 1 || n > Pro::SKILL_MAX) return;
    onSkillNo = n;
    if (p->cageOpenFlg || skillCutin) return;
    const auto& button = skillButtonVec[n];
    if (button && button->lockFlg) {
        openPop<SkillUngetPop>(PopField::skillUngetPop, n);
        return;
    }
    // With time left the popup opens as active or cooling, and routeSkillUse ignores the use
    // button in both modes.
    if (at(p->skillInterval, n) > 0) {
        const int mode = at(p->skillIntervalStat, n) == SkillButtonMC::STAT_ACTIVE ? SkillUsePop::MODE_ACTIVE
                                                                                    : SkillUsePop::MODE_COOL;
        openPop<SkillUsePop>(PopField::skillUsePop, n, mode);
        return;
    }
    openPop<SkillUsePop>(PopField::skillUsePop, n, SkillUsePop::MODE_READY);
}

// Uses the skills whose getSkillStats entry is 1 and plays one shared cut-in for them. With
// entries of 1 for skills 1 and 3 alone, both are added and the cut-in is told 2.
void MainScene::onSkillAllButton() {
    Pro* p = pro();
    if (!p) return;
    onSkillNo = 1;
    if (p->cageOpenFlg || skillCutinAll) return;
    int count = 0;
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        if (at(p->getSkillStats, i) != 1) continue;
        ++count;
        if (skillButtonVec[i]) skillButtonVec[i]->setTime(i);
        p->addItem(i, true);
        if (i == Pro::SKILL_HIYOKO) skillHiyokoFlg = true;
    }
    skillCutinAll = std::make_shared<SkillCutinAllMC>();
    skillCutinAll->setContext(contextPtr());
    skillCutinAll->setGetAnimation(count);
    insertBelow(SceneLayer::pop_dummy, skillCutinAll);
    skillCutinAll->setPosition(CUTIN_X, CUTIN_Y);
}

// A cut-in still on show is taken off the scene before its pointer is overwritten; otherwise it
// would stay a child that skillCutinStep no longer reaches. The new one blocks further skill taps
// until that step drops it.
void MainScene::useSkill(int n) {
    Pro* p = pro();
    if (!p || n < 1 || n > Pro::SKILL_MAX) return;
    if (skillCutin) removeChild(skillCutin);
    skillCutin = std::make_shared<SkillCutinMC>();
    skillCutin->setContext(contextPtr());
    skillCutin->setGetAnimation(n);
    insertBelow(SceneLayer::pop_dummy, skillCutin);
    skillCutin->setPosition(CUTIN_X, CUTIN_Y);
    if (skillButtonVec[n]) skillButtonVec[n]->setTime(n);
    p->addItem(n, true);
    if (n == Pro::SKILL_HIYOKO) skillHiyokoFlg = true;
}

// The cast holds only if the popup really is a SkillUsePop. Its skillNo is read after closePop, so
// closing must not destroy the popup on the spot.
void MainScene::routeSkillUse(BasePop& pop, int flag) {
    auto& use = static_cast<SkillUsePop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        routeClose(pop, flag);
    } else if (flag == SkillUsePop::BTN_FLG_USE && use.mode == SkillUsePop::MODE_READY) {
        use.closePop();
        useSkill(use.skillNo);
    }
}

}  // namespace mofu
