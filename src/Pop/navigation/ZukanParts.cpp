/*
 * Implements the cells and the page dots of the picture book. A cell is reused for whatever number
 * the current page gives it, so setElement sets visibility, taps, picture and tint anew on each
 * call, reading ownership from the shared player state. The dots keep no page of their own and are
 * redrawn from the page and page count passed in.
 */
#include "Pop/navigation/ZukanParts.h"

#include "Pop/PopParts.h"
#include "common/MyUtil.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Str.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

}  // namespace

ZukanContainerMC::ZukanContainerMC() : PopPiece(SYMBOL) {
    tap_button = part("tap_button");
    zukan_frame = part("zukan_frame");
    if (zukan_frame) {
        zukan_frame->setVisible(false);
        zukan_frame->setMouseEnabled(false);
    }
}

void ZukanContainerMC::setElement(int no, int zukanStat) {
    elementNo = no;
    const int max = zukanStat == BOOK_NIWATORI ? Pro::NIWATORI_GET_MAX : Pro::ENEMY_DATA_ROW;
    // Numbers past the end of the book occur on a last page that is not full; such cells vanish
    // and take no taps.
    if (no < 1 || no > max) {
        setVisible(false);
        McUtil::disableTap(this);
        return;
    }
    setVisible(true);
    McUtil::enableTap(this);
    if (auto t = partAs<rt::TextField>("niwatori_no_text")) t->setText("No." + Str::zeroPadding(no, 3));

    auto holder = partAs<rt::MovieClip>("elementAnime");
    if (!ctx().pro || !ctx().bitmaps || !holder) return;
    Pro& p = *ctx().pro;
    bool met = false;
    if (zukanStat == BOOK_NIWATORI) {
        holder->setScale(1);
        popparts::putCentred(holder, ctx().bitmaps->getNiwatoriElement(no, 1));
        // A chicken counts as owned at status 2 exactly, while a human needs one defeat.
        met = at(p.getNiwatoriStats, no) == 2;
    } else {
        const int boss = p.dataTables ? p.dataTables->getEnemyDataBoss(no) : 0;
        // The scale depends on the boss value: 0.5 for 1, 0.4 for 2 and 0.7 for the rest.
        holder->setScale(boss == 1 ? 0.5 : boss == 2 ? 0.4 : 0.7);
        popparts::putCentred(holder, ctx().bitmaps->getEnemyAttackElement(no, 1), 0, boss == 1 ? 20 : 0);
        met = at(p.knockDownEnemyNum, no) > 0;
    }
    if (met) {
        shadowed_ = false;
        // Clears the dark tint that an earlier entry may have left on this reused cell.
        MyUtil::meidoChange(*holder, 0);
        if (tap_button) tap_button->setMouseEnabled(true);
    } else {
        shadowStart();
        McUtil::disableTap(this);
    }
}

void ZukanContainerMC::shadowStart() {
    shadowed_ = true;
    if (auto holder = part("elementAnime")) {
        rt::ColorTransform ct = holder->colorTransform();
        // A tenth of each colour remains and alpha is untouched, so the outline stays visible.
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.1;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 0;
        holder->setColorTransform(ct);
    }
}

ZukanPageMC::ZukanPageMC() : rt::MovieClip(SYMBOL) {
    stop();
    for (int i = 1; i <= PAGE_MAX; ++i) zukan_pages[i] = partAs<rt::MovieClip>("page_" + std::to_string(i));
}

void ZukanPageMC::setReset() {
    for (int i = 1; i <= PAGE_MAX; ++i)
        if (auto& d = zukan_pages[i]) {
            d->gotoAndStop(1);
            d->setVisible(true);
        }
}

void ZukanPageMC::setPage(int page, int pageMax) {
    setReset();
    int hidden = 0;
    for (int i = 1; i <= PAGE_MAX; ++i) {
        auto& d = zukan_pages[i];
        if (!d) continue;
        if (i == page) d->gotoAndStop(2);
        if (i > pageMax) {
            d->setVisible(false);
            ++hidden;
        }
    }
    // Computed from the fixed start, not the present x, so repeated calls do not drift: with 10
    // pages, 2 dots are hidden and x is -143 + 2 * 13 = -117.
    setX(defultPosX + hidden * posIntervalX);
}

int ZukanPageMC::dotFrame(int page) const {
    if (page < 1 || page > PAGE_MAX || !zukan_pages[page] || !zukan_pages[page]->visible()) return 0;
    return zukan_pages[page]->currentFrame();
}

}  // namespace mofu
