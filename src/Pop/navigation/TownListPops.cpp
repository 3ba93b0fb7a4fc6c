/*
 * Lists towns and their facilities, confirms a purchase, announces a new facility and draws the
 * facility bubbles on the field. The popups and clips talk through Pro: a tap stores the chosen
 * town or facility number there and raises a flag, and the detail, purchase and new-facility
 * popups read the number back. List rows are a fixed set of clips, refilled by setData on opening,
 * on a page change and while umidasuFlg is set. TownFigures derives the percentage and income that
 * both lists show.
 */
#include "Pop/navigation/TownListPops.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "shell/ButtonManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

using namespace popparts;

namespace {
// Out-of-range numbers read as 0, so a town or facility beyond the saved lists counts as level 0
// and not conquered instead of reading past the vector.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

// Tells whether the facility has a record. Callers here ask this before using the getters that
// take a facility number; p.dataTables must be set.
bool hasFacility(Pro& p, int no) { return p.dataTables->hasCell(Tables::FACILITY, no, 7); }

// A plain tap that calls `action` with the clip while it lives.
template <class T, class F>
void onTap(ButtonManager* buttons, T& owner, const std::shared_ptr<rt::DisplayObject>& button, F action) {
    if (!buttons || !button) return;
    // The listener holds the owner weakly, so a tap that comes after the clip is gone does
    // nothing.
    std::weak_ptr<T> weak = owner.template self<T>();
    buttons->addEventListenerDownUp(button, [weak, action](rt::MouseEvent&) {
        if (auto o = weak.lock()) action(*o);
    });
}

}  // namespace

// A town's facilities are numbered in one run from firstFacility(town), FACILITY_AREA_MAX of them;
// those with buildStat 1 count as conquered.
int TownFigures::conquestCount(const Pro& p, int town) {
    int count = 0;
    for (int n = firstFacility(town); n < firstFacility(town) + Pro::FACILITY_AREA_MAX; ++n)
        if (at(p.buildStat, n) == 1) ++count;
    return count;
}

std::string TownFigures::conquestText(int count) {
    // Multiplies before dividing, as the integer division would otherwise give 0 for anything
    // short of the full count. With six facilities, 5 conquered give 500 / 6 = 83, rounded down.
    return "侵略率" + std::to_string(count * 100 / Pro::FACILITY_AREA_MAX) + "%";
}

// Adds up the performance of the facilities whose status is STEP_STAGE_BUYABLE. Numbers without a
// record are skipped, so the tables are not asked for them.
double TownFigures::income(Pro& p, int town) {
    double sum = 0;
    for (int n = firstFacility(town); n < firstFacility(town) + Pro::FACILITY_AREA_MAX; ++n)
        if (at(p.facilityStats, n) == Pro::STEP_STAGE_BUYABLE && hasFacility(p, n))
            sum += p.dataTables->getFacilityDataPerformanceToNo(n);
    return sum;
}

TownLevelMC::TownLevelMC() : rt::MovieClip(SYMBOL) {}

void TownLevelMC::setReset() {
    for (int i = 1; i <= Pro::FIELD_LEVEL_MAX; ++i) show(part("star_" + std::to_string(i)), false);
}

void TownLevelMC::setStar(int level) {
    // Clears first, because a row refilled with a lower level would otherwise keep the extra
    // stars.
    setReset();
    // The stars stop at FIELD_LEVEL_MAX, while the number below shows the level uncapped.
    for (int i = 1; i <= std::min(level, Pro::FIELD_LEVEL_MAX); ++i) show(part("star_" + std::to_string(i)), true);
    setText(partAs<rt::TextField>("town_level_text"), std::to_string(level));
}

TownListMC::TownListMC() : PopPiece(SYMBOL) {}

void TownListMC::setTownList(int showFlg, int town) {
    fieldNo = town;
    // Rows are refilled again and again, so the tap is registered once, on the first fill where
    // self() is available; a second registration would add another listener to the same button.
    if (!registered_ && self()) {
        registered_ = true;
        onTap(ctx().buttons.get(), *this, part("townlist_open/townlist_button_blue_miniiku"), [](TownListMC& row) {
            if (Pro* p = row.ctx().pro.get()) {
                // fieldNo is read at the time of the tap, so the listener follows the row to
                // whichever town it shows after a page change. TownListDetailPop later takes its
                // town from townSelectFieldNo.
                p->townSelectFieldNo = row.fieldNo;
                p->townSelectFieldFlg = true;
            }
        });
    }
    show(part("townlist_open"), showFlg == 1);
    show(part("townlist_not_open"), showFlg != 1);
    Pro* p = ctx().pro.get();
    // A closed town needs no texts, as its open part is hidden.
    if (showFlg != 1 || !p) return;
    const int level = at(p->fieldLevels, town);
    if (auto stars = partAs<TownLevelMC>("townlist_open/town_level")) stars->setStar(level);
    setText(partAs<rt::TextField>("townlist_open/town_name_text"), p->dataTables->getMapDataName(town));
    setText(partAs<rt::TextField>("townlist_open/percent_text"), TownFigures::conquestText(TownFigures::conquestCount(*p, town)));
    setText(partAs<rt::TextField>("townlist_open/town_total_money_text"), bigNumber(TownFigures::income(*p, town)));
}

TownListPop::TownListPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/button_1", PAGE_BUTTON, ""}, {"_mc/button_2", PAGE_BUTTON + 1, ""},
                       {"_mc/button_3", PAGE_BUTTON + 2, ""}, {"_mc/button_4", PAGE_BUTTON + 3, ""}}) {
    for (int i = 1; i <= 5; ++i) adoptPiece(*this, "_mc/townList_" + std::to_string(i), contextPtr());
}

void TownListPop::press(int flag) {
    if (closing_ || stat == 0) return;
    // The four page buttons carry consecutive flags, so PAGE_BUTTON + 2 selects page_no 2. They
    // are handled here and don't reach the base, which gets the other flags.
    if (flag >= PAGE_BUTTON && flag < PAGE_BUTTON + 4) {
        page_no = flag - PAGE_BUTTON;
        setData();
        return;
    }
    BasePop::press(flag);
}

void TownListPop::startPop() {
    BasePop::startPop();
    setData();
}

void TownListPop::closePop() {
    BasePop::closePop();
    show(part("_mc/closeBtn"), false);
}

void TownListPop::play_loop() {
    BasePop::play_loop();
    Pro* p = ctx().pro.get();
    // Refreshes while the flag is up but leaves it set; TownListDetailPop clears it after its own
    // refresh.
    if (stat > 0 && p && p->umidasuFlg) setData();
}

void TownListPop::setData() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    for (int i = 1; i <= 5; ++i) {
        // Pages count from 0 and rows from 1: page 2, row 3 is town 2 * 5 + 3 = 13. Towns up to
        // selectFieldKey are shown open.
        const int town = page_no * 5 + i;
        if (auto row = partAs<TownListMC>("_mc/townList_" + std::to_string(i))) row->setTownList(town <= p->selectFieldKey ? 1 : 0, town);
    }
}

TownListDetailMC::TownListDetailMC() : PopPiece(SYMBOL) {}

// Fills one row for a facility number. As in the town list, the tap is registered once and reads
// the row's current facilityNo, so paging needs no new listener.
void TownListDetailMC::setFacilityList(int no) {
    facilityNo = no;
    if (!registered_ && self()) {
        registered_ = true;
        onTap(ctx().buttons.get(), *this, part("townlist_detail_button_tateru"), [](TownListDetailMC& row) {
            if (Pro* p = row.ctx().pro.get()) {
                p->facilityNo = row.facilityNo;
                p->facilityFlg = true;
            }
        });
    }
    Pro* p = ctx().pro.get();
    // A facility without a record, or whose building is not conquered, has no row.
    if (!p || !hasFacility(*p, no) || at(p->buildStat, no) != 1) {
        setVisible(false);
        return;
    }
    setVisible(true);
    auto& t = *p->dataTables;
    const double price = t.getFacilityDataPriceToNo(no);
    setText(partAs<rt::TextField>("facility_name_text"), t.getFacilityDataNameToNo(no));
    setText(partAs<rt::TextField>("facility_money_text"), bigNumber(t.getFacilityDataPerformanceToNo(no)));
    setText(partAs<rt::TextField>("townlist_detail_button_tateru/tateru_money_text"), bigNumber(price));
    // The build button and main_icon_tuchi appear only at STEP_STAGE_MIKAIHO. Money equal to the
    // price is enough to enable the button.
    const bool unbuilt = at(p->facilityStats, no) == Pro::STEP_STAGE_MIKAIHO;
    auto build = part("townlist_detail_button_tateru");
    show(build, unbuilt);
    show(part("main_icon_tuchi"), unbuilt);
    if (unbuilt) enable(build, p->money >= price);
}

TownListDetailPop::TownListDetailPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/button_1", TownListPop::PAGE_BUTTON, ""},
                       {"_mc/button_2", TownListPop::PAGE_BUTTON + 1, ""}, {"_mc/button_3", TownListPop::PAGE_BUTTON + 2, ""},
                       {"_mc/button_4", TownListPop::PAGE_BUTTON + 3, ""}}) {
    for (int i = 1; i <= 3; ++i) adoptPiece(*this, "_mc/townListDetail_" + std::to_string(i), contextPtr());
    show(part("_mc/yajirushi_1"), false);
    show(part("_mc/yajirushi_2"), false);
}

void TownListDetailPop::press(int flag) {
    if (closing_ || stat == 0) return;
    if (flag >= TownListPop::PAGE_BUTTON && flag < TownListPop::PAGE_BUTTON + 4) {
        page_no = flag - TownListPop::PAGE_BUTTON;
        setData();
        return;
    }
    BasePop::press(flag);
}

void TownListDetailPop::startPop() {
    BasePop::startPop();
    setData();
}

void TownListDetailPop::closePop() {
    BasePop::closePop();
    show(part("_mc/closeBtn"), false);
}

void TownListDetailPop::play_loop() {
    BasePop::play_loop();
    Pro* p = ctx().pro.get();
    if (stat > 0 && p && p->umidasuFlg) {
        setData();
        // Cleared only after setData, so one raised flag leads to one refresh here rather than one
        // on each step.
        p->umidasuFlg = false;
    }
}

void TownListDetailPop::setData() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    const int town = p->townSelectFieldNo;
    // Pages past the town's six facilities reach the next town's numbers; those rows only show when
    // they have a record and a conquered building.
    for (int i = 1; i <= 3; ++i)
        if (auto row = partAs<TownListDetailMC>("_mc/townListDetail_" + std::to_string(i)))
            row->setFacilityList(TownFigures::firstFacility(town) + 3 * page_no + i - 1);
    const int level = at(p->fieldLevels, town);
    setText(partAs<rt::TextField>("_mc/townlist_frame_towninfo/town_name_text"), p->dataTables->getMapDataName(town));
    if (auto stars = partAs<TownLevelMC>("_mc/townlist_frame_towninfo/townlist_tawnlevel")) stars->setStar(level);
    // A fieldStatus of 1 shows both the next-area art and the level-up button; other values hide
    // both.
    const bool cleared = at(p->fieldStatus, town) == 1;
    show(part("_mc/nextarea_areairust"), cleared);
    show(part("_mc/townlist_frame_towninfo/townlist_button_rainbow_lvup"), cleared);
    setText(partAs<rt::TextField>("_mc/townlist_frame_towninfo/sinryaku_text"),
            TownFigures::conquestText(TownFigures::conquestCount(*p, town)));
    setText(partAs<rt::TextField>("_mc/townlist_frame_towninfo/town_total_money_text"), bigNumber(TownFigures::income(*p, town)));
}

TownlistKounyuKakuninPop::TownlistKounyuKakuninPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/pop_button_blue_umidasu", BTN_FLG_FACILITY_UMIDASU, ""}}) {
    show(part("_mc/pop_icon_nomoney"), false);
}

// Works on the number that a facility tap left in Pro, so that number must be set before opening.
void TownlistKounyuKakuninPop::startPop() {
    BasePop::startPop();
    Pro* p = ctx().pro.get();
    if (!p) return;
    facilityNo = p->facilityNo;
    const bool known = hasFacility(*p, facilityNo);
    auto& t = *p->dataTables;
    const double price = known ? t.getFacilityDataPriceToNo(facilityNo) : 0;
    setText(partAs<rt::TextField>("_mc/facility_name_text"), known ? t.getFacilityDataNameToNo(facilityNo) : "");
    setText(partAs<rt::TextField>("_mc/effect_money_text"), bigNumber(known ? t.getFacilityDataPerformanceToNo(facilityNo) : 0));
    setText(partAs<rt::TextField>("_mc/price_money_text"), bigNumber(price));
    // For an unknown facility the price is 0, which any balance of zero or more would cover;
    // testing known as well keeps the button disabled then.
    enable(part("_mc/pop_button_blue_umidasu"), known && p->money >= price);
}

TownListNewSetsubiPop::TownListNewSetsubiPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/share_button", BTN_FLG_SHARE, ""}}) {
    show(part("_mc/adDummy"), false);
    // The name is filled in during construction, so Pro's facilityNo must already hold the new
    // facility when this popup is created.
    if (Pro* p = ctx().pro.get(); p && hasFacility(*p, p->facilityNo))
        setText(partAs<rt::TextField>("_mc/facility_name_text"), p->dataTables->getFacilityDataNameToNo(p->facilityNo));
}

void TownListNewSetsubiPop::startPop() {
    BasePop::startPop();
    if (ctx().ads) {
        // The rectangle ad takes the place of adDummy and the footer ad is put away; closePop
        // reverses both.
        ctx().ads->showRectan(part("_mc/adDummy").get());
        ctx().ads->closeFooter();
    }
}

// Closes without going through BasePop::closePop: it sets the closing state, drops the pending
// button and turns taps off itself, then finishes in the same call. The guard keeps a second close
// from repeating this.
void TownListNewSetsubiPop::closePop() {
    if (closing()) return;
    closing_ = true;
    buttonFlg = 0;
    setTapsOn(false);
    gotoAndPlay(1);
    // Resets the selection, so the number doesn't carry over to a later popup that reads it.
    if (Pro* p = ctx().pro.get()) p->facilityNo = 0;
    finish();
    closeRectanAndShowFooter();
}

FacilityMC::FacilityMC() : PopPiece(SYMBOL) { setVisible(false); }

// Binds the bubble to a town and slot and looks up the matching facility number. It can be called
// again for another slot, because the tap reads facilityNo when it happens.
void FacilityMC::SetFacility(int town, int slot) {
    fieldNo = town;
    areaNo = slot;
    Pro* p = ctx().pro.get();
    if (!p) return;
    auto& t = *p->dataTables;
    facilityNo = t.getFacilityDataNoToFieldArea(town, slot);
    setText(partAs<rt::TextField>("main_frame_hukidashi_3/facility_money_text"), bigNumber(t.getFacilityDataPrice(town, slot)));
    setText(partAs<rt::TextField>("main_frame_hukidashi_3/facility_name_text"), t.getFacilityDataName(town, slot));
    // Hidden for now; play_loop shows it again if the status is UNRELEASED.
    show(part("main_frame_hukidashi_3"), false);
    if (!registered_ && self()) {
        registered_ = true;
        onTap(ctx().buttons.get(), *this, part("main_button_tatemono"), [](FacilityMC& bubble) {
            if (Pro* pro = bubble.ctx().pro.get()) {
                pro->facilityNo = bubble.facilityNo;
                pro->facilityFlg = true;
            }
            // Besides the request left in Pro, the bubble records the tap in its own buttonFlg.
            bubble.buttonFlg = BUTTON_FLG_FACILITY_GET;
        });
    }
}

// Derives visibility from facilityStatus on each step, so changing the status is enough to switch
// the look. UNRELEASED shows the button and price frame, RELEASED shows buildAnime in their place,
// and HIDDEN hides the whole clip.
void FacilityMC::play_loop() {
    setVisible(facilityStatus != HIDDEN);
    const bool unreleased = facilityStatus == UNRELEASED;
    show(part("main_button_tatemono"), unreleased);
    show(part("main_frame_hukidashi_3"), unreleased);
    show(part("buildAnime"), facilityStatus == RELEASED);
}

}  // namespace mofu
