/*
 * Keeps a main enemy's hit points and draws them as the width of one of two bars, ordinary or
 * boss. setHp loads the numbers and picks the bar; addDamage and addRecovery then change hp within
 * 0 to hpMax and redraw. A separate counter, time, is raised by addTime up to a limit fixed in the
 * constructor.
 */
#include "field/HpGageEnemyMC.h"

#include <algorithm>

#include "kilnkit/utility/McUtil.h"
#include "state/Pro.h"

namespace mofu {

HpGageEnemyMC::HpGageEnemyMC(FieldContext context)
    : rt::MovieClip(SYMBOL), ctx_(std::move(context)), bar_(part("hpBar")), bossBar_(part("hpBar_boss")) {
    const Pro* pro = ctx_.pro();
    const bool town1 = pro && pro->selectFieldKey == 1;
    // At 24 fps the limit is 42 in town 1 and 66 elsewhere.
    timeMax = static_cast<int>(ctx_.fps() * (town1 ? 1.75 : 2.75));
}

void HpGageEnemyMC::setHp(int fieldNo, int areaNo, int, int bossFlgTemp, bool richFlg) {
    if (Pro* pro = ctx_.pro()) {
        if (richFlg) {
            hpMax = hp = pro->getAllAttackAverage();
        } else {
            hpMax = pro->getEnemyStatus(fieldNo, areaNo);
            // Taken from the saved value, so the bar can start partly drained.
            hp = pro->selectEnemyHP;
        }
    }
    bossFlg = bossFlgTemp;
    setVisible(true);
    const bool boss = bossFlg == 1 || bossFlg == 2;
    if (bar_) bar_->setVisible(!boss);
    if (bossBar_) bossBar_->setVisible(boss);
    if (auto b = part("boss_logo")) b->setVisible(boss);
    redraw();
}

void HpGageEnemyMC::addDamage(double damage) {
    // A hit of zero or less still costs 1 point.
    hp = std::max(0.0, hp - (damage <= 0 ? 1 : damage));
    redraw();
}

void HpGageEnemyMC::addRecovery(double recovery) {
    hp = std::min(hpMax, hp + (recovery <= 0 ? 1 : recovery));
    redraw();
}

void HpGageEnemyMC::addTime(int t) { time = std::min(timeMax, time + (t <= 0 ? 1 : t)); }

void HpGageEnemyMC::redraw() {
    const double ratio = hpMax > 0 ? hp / hpMax : 0;
    const auto& bar = bossFlg == 1 || bossFlg == 2 ? bossBar_ : bar_;
    // Never narrower than a tenth: 5 of 100 points and 0 points both draw at 0.1.
    if (bar) bar->setScaleX(std::max(0.1, ratio));
}

void HpGageEnemyMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    removeChildren();
    bar_.reset();
    bossBar_.reset();
    ctx_ = {};
}

}  // namespace mofu
