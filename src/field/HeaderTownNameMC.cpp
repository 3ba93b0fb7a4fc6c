/*
 * Shows a town's name and how many of its areas are taken, as numbers, a gauge and a marker. setHp
 * fixes the maximum and the starting count, and subEnemyNum then raises the count; both redraw
 * through showProgress. When ed is 1 the figure comes from edLoopCount instead, and restNum_ stays
 * at 1.
 */
#include "field/HeaderTownNameMC.h"

#include <algorithm>
#include <string>

#include "kilnkit/utility/McUtil.h"
#include "runtime/TextField.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
HeaderTownNameMC::HeaderTownNameMC() : rt::MovieClip(SYMBOL) {}

void HeaderTownNameMC::setHp(int fieldNoTemp, int areaNoTemp, int) {
    field_no = fieldNoTemp;
    area_no = areaNoTemp;
    setVisible(true);
    Pro* p = ctx_.pro();
    if (!p || !p->dataTables) return;
    if (auto t = partAs<rt::TextField>("field_name")) t->setText(p->dataTables->getMapDataName(fieldNoTemp));
    // At least 1, so a town listed with no areas still gives a valid ratio.
    maxNum_ = std::max(1, p->dataTables->getMapDataAreaNum(fieldNoTemp));
    restNum_ = p->ed == 1 ? 1 : p->selectAreaKey;
    showProgress();
    if (p->ed == 1) {
        // Has to follow showProgress, which writes restNum_ and maxNum_ into the same two text
        // fields.
        showEndlessCounter(*p);
        if (auto t = partAs<rt::TextField>("boss_num_max_text")) t->setText("∞");
    }
    p->bossShutugenFlg = false;
}

void HeaderTownNameMC::subEnemyNum(int num) {
    Pro* p = ctx_.pro();
    if (!p) return;
    showEndlessCounter(*p);
    if (p->ed == 1) return;
    // Stops at the maximum, so the gauge and marker cannot run past their right end.
    restNum_ = std::min(restNum_ + num, maxNum_);
    showProgress();
    p->bossShutugenFlg = false;
}

void HeaderTownNameMC::showEndlessCounter(const Pro& pro) {
    auto t = partAs<rt::TextField>("boss_num_text");
    if (!t) return;
    const int shown = std::min(pro.edLoopCount, COUNTER_MAX);
    if (shown > 999) {
        t->setScale(0.8);
        t->setPosition(-256.95, 525.6);
    }
    t->setText(std::to_string(shown));
}

void HeaderTownNameMC::showProgress() {
    const double ratio = maxNum_ > 0 ? static_cast<double>(restNum_) / maxNum_ : 0;
    if (auto t = partAs<rt::TextField>("boss_num_text")) t->setText(std::to_string(restNum_));
    if (auto t = partAs<rt::TextField>("boss_num_max_text")) t->setText(std::to_string(maxNum_));
    if (auto g = part("main_header_townname_gage/hp_gage")) g->setScaleX(ratio);
    // With 5 of 20 areas the marker stands at -57 + 5 * 325 / 20 = 24.25.
    if (auto m = part("main_header_gage_niwatori")) m->setX(MARKER_LEFT + (maxNum_ > 0 ? restNum_ * MARKER_TRAVEL / maxNum_ : 0));
}

void HeaderTownNameMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    removeChildren();
}

}  // namespace mofu
