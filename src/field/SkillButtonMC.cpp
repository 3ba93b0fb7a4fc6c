/*
 * Runs a skill's countdown and draws it as text, bubble and turning masks. The seconds left and
 * the phase live in Pro, indexed by skill number, while the button keeps just its number and a
 * frame counter. setOn or setTime supplies that number; until it lies in 1 to SKILL_MAX, play_loop
 * takes no second off. Once per counted second play_loop moves a finished phase on, from active to
 * cooling through setTime and from cooling to ready, and on each call it lets sweep place the
 * masks from what Pro then holds.
 */
#include "field/SkillButtonMC.h"

#include <cstdio>

#include "Pop/PopParts.h"
#include "field/OverlayHost.h"
#include "kilnkit/utility/McUtil.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// An index outside the vector reads as 0, which callers take as not owned, STAT_READY or no
// seconds left. The sign is tested before the cast, since a negative index would turn into a huge
// size_t.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0; }

using popparts::show;

void setStat(Pro& p, int n, int state) {
    if (n >= 0 && n < static_cast<int>(p.skillIntervalStat.size())) p.skillIntervalStat[static_cast<size_t>(n)] = state;
}

void turn(const std::shared_ptr<rt::DisplayObject>& o, double degrees) {
    if (o) o->setRotation(degrees);
}

}  // namespace

SkillButtonMC::SkillButtonMC() : rt::MovieClip(SYMBOL) {
    time_text = partAs<rt::TextField>("time_text");
    rightMask_on = part("rightMask_on");
    leftMask_on = part("leftMask_on");
    rightMask = part("rightMask");
    leftMask = part("leftMask");
    lock_ = part("main_skill_button_lock");
    bubble_ = part("main_button_gacha_fukidashi");
    icon_ = partAs<rt::MovieClip>("skill_icon");
    for (const auto& m : {rightMask_on, leftMask_on, rightMask, leftMask}) show(m, false);
    // The icon holder keeps one bitmap for the button's life; setOn swaps the picture inside it
    // and adds no children.
    if (icon_) {
        icon_->removeChildren();
        iconBitmap_ = std::make_shared<rt::Bitmap>();
        icon_->addChild(iconBitmap_);
    }
}

std::string SkillButtonMC::timeText(int seconds) {
    const int s = seconds > 0 ? seconds : 0;
    char text[24];
    // The width of 2 is a minimum, so long times grow: 75 gives "01:15" and 6000 gives "100:00".
    // Negative input was clamped above and gives "00:00".
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

void SkillButtonMC::hideTimeAndMasks() {
    for (const auto& m : {rightMask_on, leftMask_on, rightMask, leftMask}) show(m, false);
    show(time_text, false);
    show(bubble_, false);
}

void SkillButtonMC::setOn(int no) {
    // The button knows its skill from the start, so a phase left at 0 seconds (a squad used just before
    // the scene changed) still ends at the button's next second.
    if (no >= 1 && no <= Pro::SKILL_MAX) skillButtonNo = no;
    // This also hides the display of a phase under way. sweep only turns the masks, so setTime has
    // to be called afterwards to make a running skill visible again.
    hideTimeAndMasks();
    if (BitmapDataMaster* bitmaps = ctx_.bitmaps(); iconBitmap_ && bitmaps) {
        iconBitmap_->setBitmapData(bitmaps->getItemIconElement(no));
        // Centres the picture on the holder's origin: an 80 by 60 icon goes to (-40, -30).
        if (const auto& data = iconBitmap_->bitmapData())
            iconBitmap_->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    }
    const Pro* p = ctx_.pro();
    // With no Pro to ask, the button shows as locked.
    lockFlg = !p || at(p->getSkillStats, no) == 0;
    show(lock_, lockFlg);
}

void SkillButtonMC::showPhase(int state) {
    const bool cool = state == STAT_COOL;
    show(rightMask, cool);
    show(leftMask, cool);
    show(rightMask_on, !cool);
    show(leftMask_on, !cool);
}

void SkillButtonMC::setTime(int no, int type) {
    Pro* p = ctx_.pro();
    if (!p || no < 1 || no > Pro::SKILL_MAX) return;
    skillButtonNo = no;
    show(time_text, true);
    show(bubble_, true);
    // Seconds still left mean a phase is running: it is shown as Pro has it, `type` is ignored,
    // and neither the time nor the challenge count is touched.
    if (at(p->skillInterval, no) > 0) {
        showPhase(at(p->skillIntervalStat, no));
        return;
    }
    const bool cool = type == STAT_COOL;
    setStat(*p, no, cool ? STAT_COOL : STAT_ACTIVE);
    // Without tables the phase gets 0 seconds, and play_loop ends it at its next full second.
    const int seconds = p->dataTables ? cool ? p->dataTables->getSkillDataCoolTime(no) : p->dataTables->getSkillDataEffectTime(no) : 0;
    p->addSkillInterval(seconds, no);
    // Counted only when an active phase really starts, not when it turns to cooling.
    if (!cool) p->addChallenge("use_skill");
    showPhase(cool ? STAT_COOL : STAT_ACTIVE);
}

void SkillButtonMC::play_loop(OverlayHost& mainScene) {
    Pro* p = ctx_.pro();
    if (!p) return;
    const int fps = ctx_.fps();
    const int n = skillButtonNo;
    if (at(p->skillIntervalStat, n) != STAT_ACTIVE && icon_) icon_->setColorTransform(rt::ColorTransform{});
    // While the boss popup is open the counter freezes and the part of a second already counted is
    // kept. The holds tested below work differently: frames go on counting, and the full second is
    // dropped without being charged.
    if (!mainScene.isBossWinPopOpen()) ++timeCount;
    if (timeCount >= fps) {
        const bool held = mainScene.skillTimersPausedByPopup() || p->kanemochiFlg || p->nextAreaViewFlg || p->fadeFlg;
        if (!held && n >= 1 && n <= Pro::SKILL_MAX) p->addSkillInterval(-1, n);
        timeCount = 0;
        // A phase that reached 0 ends even while the countdown is held.
        if (n >= 1 && n <= Pro::SKILL_MAX && at(p->skillInterval, n) == 0) {
            // At most one change per second: setTime has just seen 0 seconds left, so it starts
            // the cooling phase, and even a cooling time of 0 lasts until the next check.
            if (at(p->skillIntervalStat, n) == STAT_ACTIVE) {
                setTime(n, STAT_COOL);
            } else if (at(p->skillIntervalStat, n) == STAT_COOL) {
                hideTimeAndMasks();
                setStat(*p, n, STAT_READY);
            }
        }
        if (at(p->skillIntervalStat, n) == STAT_READY) {
            show(time_text, false);
            show(bubble_, false);
        }
    }
    sweep(*p);
}

// The running phase's pair turns away over the phase: the right half first, then the left.
void SkillButtonMC::sweep(const Pro& p) {
    const int n = skillButtonNo;
    const int state = at(p.skillIntervalStat, n);
    // 180 degrees on both halves is also where a finished sweep ends, so an idle pair looks like a
    // completed one.
    auto idle = [](const std::shared_ptr<rt::DisplayObject>& r, const std::shared_ptr<rt::DisplayObject>& l) {
        turn(r, 180);
        turn(l, 180);
    };
    if (state != STAT_ACTIVE && state != STAT_COOL) {
        idle(rightMask_on, leftMask_on);
        idle(rightMask, leftMask);
        return;
    }
    const bool cool = state == STAT_COOL;
    const auto& right = cool ? rightMask : rightMask_on;
    const auto& left = cool ? leftMask : leftMask_on;
    if (cool) idle(rightMask_on, leftMask_on);
    else idle(rightMask, leftMask);
    const int T = p.dataTables ? cool ? p.dataTables->getSkillDataCoolTime(n) : p.dataTables->getSkillDataEffectTime(n) : 0;
    // Guards the division below against a phase without length.
    if (T <= 0) {
        idle(right, left);
        return;
    }
    currentFrameNum = at(p.skillInterval, n);
    // With T = 60 and 45 seconds left the angle is 360 / 60 * 15 = 90: right half at 90, left at
    // 0. With 15 left it is 270: right stays at 180, left stands at 90. The 360.0 keeps the
    // fraction when T does not divide 360.
    currentRotation = 360.0 / T * (T - currentFrameNum);
    if (currentRotation <= 180) {
        turn(right, currentRotation);
        turn(left, 0);
    } else {
        turn(right, 180);
        turn(left, currentRotation - 180);
    }
}

void SkillButtonMC::_delete() {
    McUtil::stopAllClips(*this);
    // turn skips null pointers, so a later sweep leaves the released masks alone.
    for (auto* m : {&rightMask_on, &leftMask_on, &rightMask, &leftMask}) m->reset();
    iconBitmap_.reset();
    removeChildren();
}

}  // namespace mofu
