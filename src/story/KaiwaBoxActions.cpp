// The action rows of a dialogue and its tutorial events.
#include <cmath>
#include <string>
#include <string_view>

#include "Pop/PopParts.h"
#include "field/FieldMC.h"
#include "kilnkit/core/Log.h"
#include "runtime/Owner.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "story/KaiwaBoxMC.h"
#include "story/KaiwaBoxPop.h"
#include "story/StoryStillMC.h"

namespace mofu {

// One camera event: a pan out to a target, a hold, a pan back to a fixed return target.
struct KaiwaBoxPop::CameraPan {
    // Holds the event's step: 0 pans out, 1 holds, 2 pans back, and 3 or more brings the dialogue
    // back.
    StoryCounter counter;
    // Steps are added to the field's y once per call, and their sign gives the direction; targets
    // are y positions.
    double outStep, outTarget;
    double holdSeconds;
    double backStep, backTarget;  // backStep 0: no pan back
    bool landExactly;             // the pan back ends exactly on its target
    bool coinDemo;                // the chick event's coin demonstration runs while it holds
};

namespace {

// True while y has not yet reached the target in the direction of the step. A pan may therefore
// pass its target by less than one step: with step 50 and target 120, y goes 0, 50, 100, 150 and
// stops.
bool before(double y, double step, double target) { return step > 0 ? y < target : y > target; }

}  // namespace

// Answers a reference to the scene's own counter, so a step written here is seen by the scene and
// the other way round. The spare is set to 5 on every call because 5 leads to comeBack in every
// event; a 0 written to it is gone by the next call.
int& KaiwaBoxPop::counter(StoryCounter which) {
    if (auto host = mainScene_.lock()) return host->storyCounter(which);
    // Without the scene every event is over.
    spareCounter_ = 5;
    return spareCounter_;
}

void KaiwaBoxPop::showControl(StoryControl which, bool visible) {
    if (auto host = mainScene_.lock()) host->showStoryControl(which, visible);
}

// With alphaZero the later comeBack fades in from nothing. Without it the alpha stays as it was,
// and a fully opaque dialogue returns in a single call.
void KaiwaBoxPop::hidePlayer(bool alphaZero) {
    setVisible(false);
    if (alphaZero) setAlpha(0);
}

void KaiwaBoxPop::hideBox() { popparts::show(kaiwaBoxMC, false); }

// Counts the present call too, so hold(3) turns true on the third call. It does not reset
// delayCnt; whoever enters a pause must set it to 0 first.
bool KaiwaBoxPop::hold(double frames) { return ++delayCnt >= frames; }

// An event's pause with the player hidden: after it the box goes and the event moves to its next step.
void KaiwaBoxPop::holdThenHideBox(int& step, double frames, int next) {
    // The step is the counter itself, taken by reference, so the change lasts beyond this call.
    if (!hold(frames)) return;
    step = next;
    hideBox();
}

// The last step of every event: the dialogue fades back in and the next row follows.
void KaiwaBoxPop::comeBack() {
    // Runs once per call until alpha reaches 1. At 30 fps each call adds 1/6, so a fade from 0
    // takes about a fifth of a second.
    setVisible(true);
    setAlpha(alpha() + 1.0 / (ctx().fps * 0.2));
    if (alpha() < 1) return;
    setAlpha(1);
    // The state is set before nextText, so that a state chosen by the next row is not overwritten.
    storyStat = STAT_TAIKI;
    popparts::show(kaiwaBoxMC, true);
    nextText();
}

void KaiwaBoxPop::openEventPopup(int state, const std::function<void(StoryHost&, std::function<void()>)>& open) {
    // State and generation are set before the popup opens, so its end call matches even if it
    // comes at once. The state alone is not enough, because every help page and the certificate
    // share one: if popup 4 closes after popup 5 has opened, only the number tells them apart.
    storyStat = state;
    const int generation = ++popupGeneration_;
    std::weak_ptr<KaiwaBoxPop> weak = self<KaiwaBoxPop>();
    // The popup may close after the dialogue has ended (the skip control) or after another row opened a
    // popup: its end call then does nothing.
    std::function<void()> resume = rt::bindWeak(weak, [generation, state](KaiwaBoxPop& p) {
        if (p.popupGeneration_ == generation && p.storyStat == state) p.endHelpCallBack();
    });
    // Without a scene no popup can open or close, so the dialogue is resumed directly instead of
    // waiting forever.
    if (auto host = mainScene_.lock()) open(*host, resume);
    else endHelpCallBack();
}

// Carries out the current row by its action word. Words are compared exactly, spelling included,
// and an empty or unknown one falls through to basicAction. Rows that take time only set a state
// here; stateStep and eventStep do the rest over later calls.
void KaiwaBoxPop::actionTagSyori() {
    Tables* t = ctx().tables.get();
    if (!t) return;
    const std::string& word = t->getScenarioDataDousaTag(currentScenarioIdx);
    auto wait = [&](double seconds) {
        if (kaiwaBoxMC) kaiwaBoxMC->dispStop();
        applyRow();
        setDelayStart(seconds);
    };
    // The number in the word is not the page: words 1, 2, 7 and 8 open pages 1, 3, 5 and 6.
    auto help = [&](int page) {
        applyRow();
        openEventPopup(STAT_EVENT_OPEN_HELP, [page](StoryHost& h, std::function<void()> f) { h.openTutorialHelp(page, std::move(f)); });
    };
    // Set before a camera event starts. The last step of cameraStep clears tutoStopKyoukaFlg but
    // leaves tutoStopFlg set.
    auto bothStops = [&] {
        if (ctx().pro) {
            ctx().pro->tutoStopFlg = true;
            ctx().pro->tutoStopKyoukaFlg = true;
        }
    };
    // Starts an event with the dialogue hidden and the pause count at 0. It leaves the event's
    // counter alone, so eventStep goes on from whatever step the scene's counter holds.
    auto event = [&](int state, bool alphaZero = false) {
        storyStat = state;
        delayCnt = 0;
        hidePlayer(alphaZero);
    };

    if (word == "wait_0.5" || word == "wait_1.0") {
        wait(1.0);  // half a second lasts a whole one, as the shipped scenes are timed
    } else if (word == "wait_1.5") {
        wait(1.5);
    } else if (word == "wait_2.0") {
        setKeyHaikei();
        wait(2.0);
    } else if (word == "wait_3.0") {
        wait(3.0);
    } else if (word == "black_out") {
        if (stillMC) stillMC->closePicture();
        if (kaiwaBoxMC) kaiwaBoxMC->dispStop();
        applyRow();
        setDelayBlackStart(2.0);
        if (kaiwaBoxMC) kaiwaBoxMC->dispStop();
    } else if (word == "disp_pic") {
        // A picture cell that does not start with a number gives picture 0.
        if (stillMC) stillMC->setPicture(std::atoi(t->getScenarioDataPicture(currentScenarioIdx).c_str()));
        basicAction();
    } else if (word == "hide_pic") {
        if (stillMC) stillMC->closePicture();
        applyRow();
    } else if (word == "ed_haikei") {
        applyRow();
        storyStat = STAT_ED_HAIKEI;
    } else if (word == "choice") {
        // Waits for a tap and goes on (the choice offers no second way).
        storyStat = STAT_CHOICES_MAE;
        basicAction();
    } else if (word == "event_name_input") {
        applySound();
        openEventPopup(STAT_EVENT_OPEN_NAME, [](StoryHost& h, std::function<void()> f) { h.openNaming(std::move(f)); });
    } else if (word == "event_hepl_1") {
        if (auto f = field()) f->tutoFieldStopFlg = false;
        help(1);
    } else if (word == "event_hepl_2") {
        help(3);
    } else if (word == "event_hepl_7") {
        help(5);
    } else if (word == "event_hepl_8") {
        help(6);
    } else if (word == "event_ed") {
        applySound();
        openEventPopup(STAT_EVENT_OPEN_HELP, [](StoryHost& h, std::function<void()> f) { h.openCertificate(std::move(f)); });
    } else if (word == "event_title") {
        applyRow();
        if (auto host = mainScene_.lock()) host->changeToTitle();
    } else if (word == "event_yubi_mother") {
        event(STAT_EVENT_MOTHER);
    } else if (word == "event_yubi_kyouka") {
        // This event and the badge one start from 0 whatever the counter held, so that step 0
        // shows the finger again.
        counter(StoryCounter::Kyouka) = 0;
        event(STAT_EVENT_NIWATORI_KYOUKA);
    } else if (word == "event_yubi_badge") {
        counter(StoryCounter::Badge) = 0;
        event(STAT_EVENT_NIWATORI_BADGE);
    } else if (word == "event_yubi_gacha") {
        event(STAT_EVENT_GACHA);
    } else if (word == "event_yubi_skill") {
        event(STAT_EVENT_SKILL);
    } else if (word == "event_enemy") {
        event(STAT_EVENT_ENEMY);
    } else if (word == "event_camera_egg") {
        bothStops();
        // Step 0 of the Kyouka event shows the mother button and the footer again, and step 0 of
        // the Badge event shows the badge button.
        for (auto c : {StoryControl::MainButtonMother, StoryControl::MainButtonBadge, StoryControl::MainFooterBg})
            showControl(c, false);
        event(STAT_EVENT_CAMERA_EGG);
    } else if (word == "event_camera_hiyoko") {
        bothStops();
        event(STAT_EVENT_CAMERA_HIYOKO);
    } else if (word == "event_camera_boss") {
        bothStops();
        event(STAT_EVENT_CAMERA_BOSS);
    } else if (word == "event_camera_niwatori") {
        bothStops();
        event(STAT_EVENT_CAMERA_NIWATORI);
    } else if (word == "event_camera_enemy") {
        bothStops();
        event(STAT_EVENT_CAMERA_ENEMY);
    } else {
        basicAction();
    }
}

// Advances the dialogue by one step. Waits are counted in calls and scaled by fps, so their
// lengths hold only when this runs once a frame. States without a case here go on to eventStep.
void KaiwaBoxPop::stateStep() {
    const double fps = ctx().fps;
    switch (storyStat) {
        case STAT_START: {
            // Set first, because actionTagSyori may pick another state that has to stand.
            storyStat = STAT_TAIKI;
            Tables* t = ctx().tables.get();
            // The key is compared as well, so a record belonging to another story is never played;
            // the story ends instead.
            if (!t || currentScenarioIdx == Pro::BLANK_NO || t->getScenarioDataKey(currentScenarioIdx) != scenarioKey) {
                Log::logWarning(SYMBOL, "no first line in story " + std::to_string(scenarioKey));
                endStory();
                return;
            }
            if (t->getScenarioDataHonbun(currentScenarioIdx).empty() && kaiwaBoxMC) kaiwaBoxMC->dispStopFirst();
            actionTagSyori();
            return;
        }
        case STAT_DELAY:
        case STAT_BLACK:
            // A black wait lasts half its delaySec: 2.0 at 30 fps gives a limit of 30, passed on
            // the 31st call. Both values are cleared before nextText, which may start a new wait.
            if (++delayCnt > fps * delaySec / (storyStat == STAT_BLACK ? 2 : 1)) {
                delayCnt = 0;
                delaySec = 0;
                storyStat = STAT_TAIKI;
                nextText();
            }
            return;
        case STAT_ED_HAIKEI:
            // With no background to fade in, the row is over at once.
            if (!ed_background) {
                storyStat = STAT_TAIKI;
                nextText();
                return;
            }
            // At 30 fps each call adds 0.02, so a fade from 0 takes about 50 calls; min keeps the
            // alpha from passing 1.
            if (ed_background->alpha() < 1) ed_background->setAlpha(std::min(1.0, ed_background->alpha() + 0.3 / (fps * 0.5)));
            if (ed_background->alpha() >= 1) {
                storyStat = STAT_TAIKI;
                nextText();
            }
            return;
        case STAT_EVENT_HURAIPAN_MACHI:
            if (subStat == 0) {
                if (++delayCnt > fps) {
                    setVisible(true);
                    // comeBack adds to the present alpha, so it has to start from 0 for a full
                    // fade.
                    setAlpha(0);
                    hideBox();
                    subStat = 1;
                }
            } else {
                comeBack();
            }
            return;
        default:
            eventStep();
    }
}

// Runs the tutorial events, one step per call. Each takes its counter by reference, and a value
// without a branch simply waits until the counter is changed elsewhere.
void KaiwaBoxPop::eventStep() {
    const double fps = ctx().fps;
    switch (storyStat) {
        case STAT_EVENT_MOTHER: {
            // Steps run 0, 3, 4, 5. Step 3 turns on automatic summoning and hides the dialogue, 4
            // pauses for a tenth of a second (3 calls at 30 fps), and 5 frees the field while the
            // dialogue fades in.
            int& c = counter(StoryCounter::Mother);
            if (c == 0) {
                showControl(StoryControl::TutYubiMother, false);
                showControl(StoryControl::TutBgMother, false);
                c = 3;
            } else if (c == 3) {
                c = 4;
                showControl(StoryControl::TutYubiMother, false);
                showControl(StoryControl::TutBgMother, false);
                if (auto host = mainScene_.lock()) host->setAutoSummon(true);
                hidePlayer(true);
                delayCnt = 0;
            } else if (c == 4) {
                holdThenHideBox(c, fps * 0.1, 5);
            } else if (c == 5) {
                if (auto f = field()) f->tutoFieldStopFlg = false;
                comeBack();
            }
            return;
        }
        case STAT_EVENT_NIWATORI_KYOUKA:
        case STAT_EVENT_NIWATORI_BADGE: {
            const bool badge = storyStat == STAT_EVENT_NIWATORI_BADGE;
            // Steps 0 and 3 do not move the counter, so they repeat on each call until it is
            // changed elsewhere. While it stays at 3 the pause count is held at 0, so the
            // one-second pause of step 4 starts in full.
            int& c = counter(badge ? StoryCounter::Badge : StoryCounter::Kyouka);
            const auto finger = badge ? StoryControl::TutYubiBadge : StoryControl::TutYubiKyouka;
            const auto backing = badge ? StoryControl::TutBgBadge : StoryControl::TutBgKyouka;
            if (c == 0) {
                if (!badge)
                    if (auto host = mainScene_.lock()) host->closeUpgradePanel();
                showControl(finger, true);
                showControl(backing, true);
                showControl(badge ? StoryControl::MainButtonBadge : StoryControl::MainButtonMother, true);
                if (!badge) showControl(StoryControl::MainFooterBg, true);
            } else if (c == 3) {
                showControl(finger, false);
                showControl(backing, false);
                hidePlayer(true);
                delayCnt = 0;
            } else if (c == 4) {
                holdThenHideBox(c, fps, 5);
            } else if (c == 5) {
                if (badge) {
                    showControl(finger, false);
                    showControl(backing, false);
                }
                comeBack();
            }
            return;
        }
        case STAT_EVENT_GACHA: {
            // Nothing happens here below step 3; the event waits for the counter to be brought
            // there.
            int& c = counter(StoryCounter::Gacha);
            if (c == 3) {
                c = 4;
                hidePlayer(true);
                delayCnt = 0;
            } else if (c == 4) {
                holdThenHideBox(c, fps * 0.1, 5);
            } else if (c == 5) {
                comeBack();
            }
            return;
        }
        case STAT_EVENT_SKILL:
        case STAT_EVENT_ENEMY: {
            const bool skill = storyStat == STAT_EVENT_SKILL;
            // Steps run 0, 2, 3, 5. The pause in step 2 lasts two seconds for the skill event and
            // one for the enemy event, and step 3 sets alpha to 0 so that step 5 fades in.
            int& c = counter(skill ? StoryCounter::Skill : StoryCounter::Enemy);
            if (c == 0) {
                if (skill) showControl(StoryControl::SkillBar, true);
                c = 2;
                delayCnt = 0;
            } else if (c == 2) {
                holdThenHideBox(c, skill ? fps * 2 : fps, 3);
            } else if (c == 3) {
                c = 5;
                hidePlayer(true);
                delayCnt = 0;
            } else if (c == 5) {
                comeBack();
            }
            return;
        }
        case STAT_EVENT_CAMERA_EGG:
            // From y -14437, ten steps of 50 reach the target -13937, and after a second's hold
            // ten steps lead back.
            cameraStep({StoryCounter::CameraEgg, 50, -13937, 1, -50, -14437, false, false});
            return;
        case STAT_EVENT_CAMERA_HIYOKO:
            cameraStep({StoryCounter::CameraHiyoko, 50, -13582, 3, -50, -13861, false, true});
            return;
        case STAT_EVENT_CAMERA_BOSS:
            // The large step needs the exact landing: from -300, 28 steps of -500 end at -14300,
            // which is 439 past the return target, and y is then set to -13861.
            cameraStep({StoryCounter::CameraBoss, 500, -300, 2, -500, -13861, true, false});
            return;
        case STAT_EVENT_CAMERA_NIWATORI:
            // A back step of 0 means the field stays at the out target; the return target 0 is not
            // used.
            cameraStep({StoryCounter::CameraNiwatori, -50, -14750, 1, 0, 0, false, false});
            return;
        case STAT_EVENT_CAMERA_ENEMY:
            cameraStep({StoryCounter::CameraEnemy, 50, -14237, 1, -50, -14750, false, false});
            return;
        default:
            return;
    }
}

void KaiwaBoxPop::cameraStep(const CameraPan& pan) {
    // Steps 0 to 2 use the field without testing it. They may do so because the jump to step 3
    // below leaves them unreachable when there is no field.
    int& c = counter(pan.counter);
    auto f = field();
    // Without a field there is nothing to pan: the event is over at once.
    if (!f && c < 3) c = 3;
    if (c == 0) {
        if (before(f->y(), pan.outStep, pan.outTarget)) {
            f->setY(f->y() + pan.outStep);
        } else {
            c = 1;
            delayCnt = 0;
            // Started once, on arrival. The demonstration stays on through the hold and the pan
            // back, until the last step turns it off.
            if (pan.coinDemo)
                if (auto host = mainScene_.lock()) host->setHiyokoCoinAnime(1);
        }
    } else if (c == 1) {
        holdThenHideBox(c, ctx().fps * pan.holdSeconds, 2);
    } else if (c == 2) {
        if (pan.backStep != 0 && before(f->y(), pan.backStep, pan.backTarget)) {
            f->setY(f->y() + pan.backStep);
        } else {
            if (pan.landExactly) f->setY(pan.backTarget);
            c = 3;
        }
    } else {
        // This branch repeats on every call of the fade, so what it does must bear repeating; both
        // lines only set a fixed value.
        if (pan.coinDemo)
            if (auto host = mainScene_.lock()) host->setHiyokoCoinAnime(0);
        if (ctx().pro) ctx().pro->tutoStopKyoukaFlg = false;
        comeBack();
    }
}

}  // namespace mofu
