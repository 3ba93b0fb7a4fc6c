/*
 * Turns taps on the skill bar into popups, cut-ins and running skill timers, and handles unlocking
 * and resetting skills. A tap on one button opens a popup that depends on the skill's state, and
 * only the ready popup leads on to useSkill; the all button starts every owned skill directly.
 * Each cut-in sits in a scene slot that cutinStep empties when its animation is done, and a filled
 * slot blocks further taps on its own kind of button. Skills are numbered from 1 to Pro::SKILL_MAX
 * throughout, matching the indexes of the button and state tables.
 */
#include "Scene/SkillRoutes.h"

#include <string>

#include "Scene/NavigationRoutes.h"
#include "Scene/RewardRoutes.h"
#include "Scene/StoryRoutes.h"
#include "Pop/navigation/SharePop.h"
#include "ads/VideoAdResult.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "field/SkillPops.h"
#include "kilnkit/utility/Device.h"
#include "runtime/Event.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"

namespace mofu {
namespace {

// Shared by the single and the all-skills cut-in, so both appear at the same spot.
constexpr double CUTIN_X = 320;
constexpr double CUTIN_Y = 560;

}  // namespace

using hud::at;

// ---------------------------------------------------------------------------------------------------
// The bar

void SkillRoutes::registerInput() {
    MainScene& s = scene();
    // The listeners hold the scene weakly, so they do not keep it alive, and a tap that arrives
    // after it is gone does nothing.
    std::weak_ptr<MainScene> weak = s.self<MainScene>();
    if (ctx().clicks)
        for (int i = 1; i <= Pro::SKILL_MAX; ++i)
            if (s.skillButtonVec[i])
                ctx().clicks->addEventListener(s.skillButtonVec[i], [weak, i](rt::MouseEvent&) {
                    if (auto sc = weak.lock()) sc->skills().onSkillButton(i);
                });
    if (ctx().buttons && s.main_skill_button_all) {
        ctx().buttons->addEventListenerDownUp(s.main_skill_button_all, [weak](rt::MouseEvent&) {
            if (auto sc = weak.lock()) sc->skills().onSkillAllButton();
        }, 0.9);
        ctx().buttons->changeSoundEfect(s.main_skill_button_all, "SE_button_ok");
    }
}

void SkillRoutes::cutinStep() {
    MainScene& s = scene();
    if (s.skillCutin) {
        s.skillCutin->play_loop();
        // The animation reports its end through deleteFlg, read right after it was played. Until
        // the slot is reset, onSkillButton ignores taps.
        if (s.skillCutin->deleteFlg) {
            s.removeChild(s.skillCutin);
            s.skillCutin.reset();
        }
    }
    if (s.skillCutinAll) {
        s.skillCutinAll->play_loop();
        if (s.skillCutinAll->deleteFlg) {
            s.removeChild(s.skillCutinAll);
            s.skillCutinAll.reset();
        }
    }
}

void SkillRoutes::buttonStep() {
    MainScene& s = scene();
    for (int i = 1; i <= Pro::SKILL_MAX; ++i)
        if (s.skillButtonVec[i]) s.skillButtonVec[i]->play_loop(s);
}

void SkillRoutes::onSkillButton(int n) {
    MainScene& s = scene();
    Pro* p = pro();
    if (!p || n < 1 || n > Pro::SKILL_MAX) return;
    // The number is stored before the checks below, so it changes even when the tap is then
    // ignored.
    s.onSkillNo = n;
    if (p->cageOpenFlg || s.skillCutin) return;
    const auto& button = s.skillButtonVec[n];
    // The lock is tested before the timers, so a locked skill shows its own popup whatever its
    // interval holds.
    if (button && button->lockFlg) {
        openPop<SkillUngetPop>(PopField::skillUngetPop, n);
        return;
    }
    // With 12 left on the interval, the active state opens MODE_ACTIVE and any other state
    // MODE_COOL. With 0 left, or an index past the table's end, the skill counts as ready.
    if (at(p->skillInterval, n) > 0) {
        const int mode = at(p->skillIntervalStat, n) == SkillButtonMC::STAT_ACTIVE ? SkillUsePop::MODE_ACTIVE
                                                                                    : SkillUsePop::MODE_COOL;
        openPop<SkillUsePop>(PopField::skillUsePop, n, mode);
        return;
    }
    openPop<SkillUsePop>(PopField::skillUsePop, n, SkillUsePop::MODE_READY);
}

void SkillRoutes::onSkillAllButton() {
    MainScene& s = scene();
    Pro* p = pro();
    if (!p) return;
    s.onSkillNo = 1;
    // Only the all-skills cut-in blocks this button; a single one still playing does not.
    if (p->cageOpenFlg || s.skillCutinAll) return;
    int count = 0;
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        // Skills that are not owned are skipped and not counted. With skills 1 and 3 owned, both
        // are started and the cut-in receives 2.
        if (at(p->getSkillStats, i) != 1) continue;
        ++count;
        if (s.skillButtonVec[i]) s.skillButtonVec[i]->setTime(i);
        p->addItem(i, true);
        if (i == Pro::SKILL_HIYOKO) s.skillHiyokoFlg = true;
    }
    s.skillCutinAll = std::make_shared<SkillCutinAllMC>();
    s.skillCutinAll->setContext(contextPtr());
    s.skillCutinAll->setGetAnimation(count);
    insertBelow(SceneLayer::pop_dummy, s.skillCutinAll);
    s.skillCutinAll->setPosition(CUTIN_X, CUTIN_Y);
}

void SkillRoutes::useSkill(int n) {
    MainScene& s = scene();
    Pro* p = pro();
    if (!p || n < 1 || n > Pro::SKILL_MAX) return;
    // A cut-in still playing is taken off the scene before its slot is overwritten; otherwise it
    // would stay among the children with cutinStep no longer driving it.
    if (s.skillCutin) s.removeChild(s.skillCutin);
    s.skillCutin = std::make_shared<SkillCutinMC>();
    s.skillCutin->setContext(contextPtr());
    s.skillCutin->setGetAnimation(n);
    insertBelow(SceneLayer::pop_dummy, s.skillCutin);
    s.skillCutin->setPosition(CUTIN_X, CUTIN_Y);
    if (s.skillButtonVec[n]) s.skillButtonVec[n]->setTime(n);
    p->addItem(n, true);
    // Set here and in onSkillAllButton, so this skill is signalled to the scene however it was
    // started.
    if (n == Pro::SKILL_HIYOKO) s.skillHiyokoFlg = true;
}

void SkillRoutes::routeSkillUse(BasePop& pop, int flag) {
    auto& use = static_cast<SkillUsePop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        scene().routeClose(pop, flag);
    } else if (flag == SkillUsePop::BTN_FLG_USE && use.mode == SkillUsePop::MODE_READY) {
        // Reached only in ready mode, so a use flag from a popup showing a running or cooling
        // skill starts nothing.
        ctx().playSE("SE_button_ok");
        use.closePop();
        useSkill(use.skillNo);
    }
}

// ---------------------------------------------------------------------------------------------------
// Unlocks

void SkillRoutes::openSkillOpenPop(int skillNo) {
    // The popup is moved only if one was actually opened. The shift is added to its own y, which
    // keeps its layout relative to the bottom adjustment.
    if (auto pop = openPop<SkillOpenPop>(PopField::skillOpnePop, skillNo))
        pop->setY(pop->y() + Device::display().adjustBottom());
}

// The new-skill popup follows the finished unlock animation.
void SkillRoutes::teardownSkillOpen(BasePop&) { openNewSkillPop(); }

void SkillRoutes::openNewSkillPop() { openPop<NewSkillPop>(PopField::newSkillPop); }

void SkillRoutes::routeNewSkill(BasePop& pop, int flag) {
    if (flag == NewSkillPop::BTN_FLG_SHARE) {
        // Sharing leaves this popup open; only the close flag below ends it.
        scene().navigation().openSharePop(SharePop::SHARE_TAG_SKILL, false, static_cast<NewSkillPop&>(pop).skillNo);
        return;
    }
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    ctx().playSE("SE_button_ok");
    pop.closePop();
    Pro* p = pro();
    // The talk belongs to the first unlock, when skill 1 is owned and skill 2 is not. Closing the
    // popup for a later skill therefore skips it.
    if (at(p->getSkillStats, 1) == 1 && at(p->getSkillStats, 2) == 0)
        scene().story().openKaiwaBoxPop(Pro::STORY_KEY_FIRST_SKILL, nullptr);
}

// ---------------------------------------------------------------------------------------------------
// The reset for a video

void SkillRoutes::openSkillResetPop() { openPop<SkillResetPop>(PopField::skillResetPop); }

void SkillRoutes::routeSkillReset(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == SkillResetPop::BTN_FLG_REWARD) {
        ctx().playSE("SE_button_ok");
        // Taps are off while the video runs, which keeps a second one from being started;
        // adCallbackSkillReset restores them.
        static_cast<SkillResetPop&>(pop).setTaps(false);
        playVideo("SkillResetPop", [](MainScene& s, const std::string& result) { s.skills().adCallbackSkillReset(result); });
    }
}

// The offer takes taps again whatever the result; only a finished video resets.
void SkillRoutes::adCallbackSkillReset(const std::string& result) {
    auto offer = popupAs<SkillResetPop>(PopField::skillResetPop);
    if (offer && !offer->closing()) offer->setTaps(true);
    switch (videoOutcome(result)) {
        case VideoOutcome::Canceled: break;
        case VideoOutcome::Failed: scene().rewards().openNoAdPop(); break;
        case VideoOutcome::Granted: adCallbackSyoriSkillReset(); break;
    }
}

// Every cooling skill is ready at once; a running skill keeps its time.
void SkillRoutes::adCallbackSyoriSkillReset() {
    auto offer = popupAs<SkillResetPop>(PopField::skillResetPop);
    Pro* p = pro();
    // Without an open offer nothing is reset, so an offer that is already closing cannot be used
    // twice.
    if (!offer || offer->closing() || !p) return;
    offer->closePop();
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        // State 2 marks a cooling skill. The two tables are checked for length separately, so a
        // short one is not read or written past its end.
        if (i >= static_cast<int>(p->skillIntervalStat.size()) || p->skillIntervalStat[i] != 2) continue;
        if (i < static_cast<int>(p->skillInterval.size())) p->skillInterval[i] = 0;
        p->skillIntervalStat[i] = 0;
        // The button is switched on after interval and state are 0, so a tap on it then finds the
        // skill ready.
        scene().setSkillButtonOn(i);
    }
}

}  // namespace mofu
