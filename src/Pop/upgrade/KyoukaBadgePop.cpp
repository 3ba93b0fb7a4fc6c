/*
 * Runs the badge shop panel: it lays out the cells, scrolls and folds the list, and passes a
 * tapped badge on for purchase. The constructor builds the cells and the opening offset, while
 * listeners and the scroll wait for startPop(), when the panel is held by a shared_ptr. Each
 * play_loop() redraws the cells, takes up their tap flags, notes the badge number in Pro and asks
 * the host for the confirmation. The purchase itself comes back through skillAdd().
 */
#include "Pop/upgrade/KyoukaBadgePop.h"

#include "Pop/upgrade/BadgeKyoukaListMC2.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Bitmap.h"
#include "runtime/Event.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MyScroll.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// A number outside the table counts as not owned, so an empty table reads as a shop with nothing
// bought.
bool ownedAt(const std::vector<int>& owned, int no) { return no >= 0 && no < static_cast<int>(owned.size()) && owned[no] == 1; }

}  // namespace

int KyoukaBadgePop::openingOffset(const std::vector<int>& owned) {
    int pos = 0;
    // The row of the first unowned badge gives the offset: with 1 to 7 owned, badge 8 gives 310 *
    // (7 / 3) = 620 in whole-number division.
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i)
        if (!ownedAt(owned, i) && pos == 0) pos = static_cast<int>(posIntervalY) * ((i - 1) / COLUMNS);
    // A badge in the first row gives 0, which leaves the loop free to take a later one. With only
    // 1 and 2 owned it ends at 310 from badge 4, and this brings it back to the top.
    if (!ownedAt(owned, 3)) pos = 0;
    // Badge 40 stands alone in the last row. With 39 owned its offset of 4030 becomes 3720, so the
    // row before it is at the top.
    if (ownedAt(owned, 39)) pos -= static_cast<int>(posIntervalY);
    // With all badges owned the loop leaves 0 and the line above makes it -310, so this has to
    // come last.
    if (ownedAt(owned, 40)) pos = 0;
    return pos;
}

bool KyoukaBadgePop::noticeDue(Pro& p) {
    if (!p.dataTables) return false;
    // Any unowned badge can raise the notice, whether or not the one before it is owned, and a
    // price equal to rankUpItem is enough.
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i)
        if (!ownedAt(p.getBadgeStats2, i) && p.dataTables->getBadgeData2Price(i) <= p.rankUpItem) return true;
    return false;
}

KyoukaBadgePop::KyoukaBadgePop(GameContextPtr context, int max, std::weak_ptr<PopHost> host)
    : PanelPop(std::move(context), "KyoukaBadgePop", {}, POS_X, POS_Y_FULL), listMax(max), host_(std::move(host)) {
    // 1. The panel's own tutorial pointer is never shown.
    for (const char* path : {"tut_yubi_2_badge", "tut_bg_2_badge"}) {
        if (auto o = part(path)) {
            o->setVisible(false);
            if (auto c = o->asContainer()) McUtil::disableTap(c);
        }
    }
    // 2. The header arrows.
    for (const char* path : {"kyouka_niwatori_benchmark_2/emoji_yajirushi_hidari",
                             "kyouka_niwatori_benchmark_2/emoji_yajirushi_migi"})
        if (auto arrow = partAs<rt::MovieClip>(path)) arrow->gotoAndPlay(9);
    // 3. One bitmap in each digit slot.
    const char* slots[] = {"kyouka_niwatori_benchmark_2/damageNumber/keta100",
                           "kyouka_niwatori_benchmark_2/damageNumber/keta10",
                           "kyouka_niwatori_benchmark_2/damageNumber/keta1"};
    // The order hundreds, tens, units is the one setNumbers() and shownDigits() rely on. A missing
    // slot leaves a null bitmap, which setNumbers() skips.
    for (int k = 0; k < 3; ++k) {
        auto slot = partAs<rt::MovieClip>(slots[k]);
        if (!slot) continue;
        slot->removeChildren();
        ketaBitmaps[k] = std::make_shared<rt::Bitmap>();
        slot->addChild(ketaBitmaps[k]);
    }
    // 4.
    pop_background = part("pop_background");
    if (pop_background) pop_background->setVisible(true);
    listContainer = partAs<rt::MovieClip>("listContainer");
    listMask = part("listMask");
    pop_button_up = part("pop_button_up");
    pop_button_down = part("pop_button_down");
    // Indexed by badge number, with slot 0 and the slots past the last cell left null; each loop
    // over the list has to test for that.
    listSlects.resize(100);
    // 5-6. The cells on their grid, the list moved to the opening row.
    const int last = std::min(listMax - 1, Pro::BADGE_MAX_2);
    if (listContainer) {
        for (int i = 1; i <= last; ++i) {
            auto c = std::make_shared<BadgeKyoukaListMC2>(contextPtr());
            // Badge 5 has column 4 % 3 = 1 and row 4 / 3 = 1, so it sits at x -170 + 187 = 17 and
            // y 150 + 310 = 460.
            c->setPosition(posBaseX + posIntervalX * ((i - 1) % COLUMNS), posBaseY + posIntervalY * ((i - 1) / COLUMNS));
            listContainer->addChild(c);
            listSlects[i] = c;
        }
        badgePos = ctx().pro ? openingOffset(ctx().pro->getBadgeStats2) : 0;
        listBaseY_ = listContainer->y();
        // Moving the container up by the offset brings the chosen row to where the first row would
        // be.
        listContainer->setY(listBaseY_ - badgePos);
        if (listMask) listContainer->setMask(listMask);
    }
}

std::shared_ptr<BadgeKyoukaListMC2> KyoukaBadgePop::cell(int no) const {
    return no >= 1 && no < static_cast<int>(listSlects.size()) ? listSlects[no] : nullptr;
}

void KyoukaBadgePop::registerControls() {
    // startPop() can run more than once; without this guard each run would add the listeners
    // again.
    if (controlsRegistered_) return;
    controlsRegistered_ = true;
    for (auto& c : listSlects)
        if (c) c->start();
    // 7. The scroll needs the panel in its scene, which ends a press on release.
    if (listContainer) {
        listScroll = MyScroll::make(listContainer);
        listScroll->_start();
        listScroll->play_loop();
    }
    // 8.
    if (!ctx().buttons) return;
    std::weak_ptr<KyoukaBadgePop> weak = self<KyoukaBadgePop>();
    // Wraps a member function as a listener that ignores presses once the panel is gone or
    // closing.
    auto on = [weak](void (KyoukaBadgePop::*handler)()) {
        return [weak, handler](rt::MouseEvent&) {
            if (auto p = weak.lock(); p && !p->closing()) ((*p).*handler)();
        };
    };
    for (const auto& [button, handler] : {std::pair{pop_button_up, &KyoukaBadgePop::onUpButton},
                                          std::pair{pop_button_down, &KyoukaBadgePop::onDownButton}}) {
        if (!button) continue;
        ctx().buttons->addEventListenerDownUp(button, on(handler), BUTTON_SCALE);
        ctx().buttons->changeSoundEfect(button, "SE_button_ok");
    }
}

void KyoukaBadgePop::startPop() {
    BasePop::startPop();
    // Has to come before unfold() and fold(), because measureScroll() does nothing until
    // listScroll exists.
    registerControls();
    for (int i = 1; i < static_cast<int>(listSlects.size()); ++i)
        if (listSlects[i]) listSlects[i]->setData(i);
    if (ctx().pro && ctx().pro->kyoukaFullFlg == 1) unfold(true);
    else fold();
}

void KyoukaBadgePop::measureScroll() {
    if (!listScroll) return;
    listScroll->checkMySize();
    listScroll->_start();
    listScroll->play_loop();
}

void KyoukaBadgePop::unfold(bool opening) {
    expanded_ = true;
    // Set from a constant, not from the current y, so repeated calls don't add the offset up.
    setY(POS_Y_FULL + Device::display().adjustBottom());
    if (listMask) listMask->setScaleY(MASK_SCALE_FULL);
    if (pop_background) pop_background->setScaleY(MASK_SCALE_FULL);
    if (listContainer && listMask) listContainer->setMask(listMask);
    // The button always measures the scroll again. An opening does so only when tutoStat is above
    // 4; otherwise the scroll stays as registerControls() started it.
    if (!opening || (ctx().pro && ctx().pro->tutoStat > 4)) measureScroll();
    if (pop_button_up) pop_button_up->setVisible(false);
    if (pop_button_down) pop_button_down->setVisible(true);
}

void KyoukaBadgePop::fold() {
    expanded_ = false;
    setY(POS_Y_FOLDED + Device::display().adjustBottom());
    if (listMask) listMask->setScaleY(MASK_SCALE_FOLDED);
    if (pop_background) pop_background->setScaleY(MASK_SCALE_FOLDED);
    measureScroll();
    if (pop_button_up) pop_button_up->setVisible(true);
    if (pop_button_down) pop_button_down->setVisible(false);
}

void KyoukaBadgePop::onUpButton() {
    unfold(false);
    if (ctx().pro) ctx().pro->kyoukaFullFlg = 1;
}

void KyoukaBadgePop::onDownButton() {
    fold();
    if (ctx().pro) ctx().pro->kyoukaFullFlg = 0;
}

void KyoukaBadgePop::closePop() {
    if (closing()) return;
    if (listScroll) listScroll->movementReset();
    PanelPop::closePop();
}

void KyoukaBadgePop::play_loop() {
    if (stat == 0) return;
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    if (listScroll) listScroll->play_loop();
    setNumbers(std::to_string(p.getBadgeAllStatus()));
    auto host = host_.lock();
    for (int i = 1; i < static_cast<int>(listSlects.size()); ++i) {
        auto& c = listSlects[i];
        if (!c) continue;
        // Redrawn before the flag is read: setData() clears the flag of a badge that is no longer
        // buyable, so an outdated tap never reaches the host.
        c->setData(i);
        // The second buttonFlg is the panel's own. While it is set, the cell's flag is kept and
        // looked at again in a later frame.
        if (c->buttonFlg != BadgeKyoukaListMC2::BUTTON_FLG_UMIDASU || buttonFlg != 0) continue;
        c->buttonFlg = 0;
        // One confirmation at a time: a second tap while one is open goes nowhere.
        if (!host || host->isSkillKaihatsuKakuninPopOpen()) continue;
        playSE("SE_button_ok");
        // Set before the host is called, since that call carries no badge number. okikaeText is
        // emptied so that BadgePop does not put an old text into this badge's description.
        p.getBadgeNo = i;
        p.okikaeText.clear();
        skill_index = i;
        host->openSkillKaihatsuKakuninPop();
    }
}

bool KyoukaBadgePop::skillAdd(int no) {
    // Pro decides whether the purchase goes through; the cell is redrawn only after a success.
    if (!ctx().pro || !ctx().pro->buyShopBadge(no)) return false;
    if (auto c = cell(no)) c->setData(no);
    return true;
}

void KyoukaBadgePop::setNumbers(const std::string& text) {
    // An empty text, or one with a sign or any other non-digit, also leaves the last number
    // standing.
    if (text.empty() || text.size() > 3) return;
    for (char ch : text)
        if (ch < '0' || ch > '9') return;
    // Slots from the units up: the text's last digit goes to the units.
    std::array<int, 3> digits{-1, -1, -1};
    // "42" has size 2, so 4 goes to index 1 and 2 to index 2; the hundreds stay at -1 and their
    // picture is cleared.
    for (std::size_t k = 0; k < text.size(); ++k) digits[3 - text.size() + k] = text[k] - '0';
    for (int k = 0; k < 3; ++k) {
        ketaDigits_[k] = digits[k];
        if (!ketaBitmaps[k]) continue;
        ketaBitmaps[k]->setBitmapData(digits[k] >= 0 && ctx().bitmaps
                                          ? ctx().bitmaps->getWhiteNumBmp(digits[k])
                                          : nullptr);
    }
}

std::array<std::string, 3> KyoukaBadgePop::shownDigits() const {
    std::array<std::string, 3> out;
    for (int k = 0; k < 3; ++k) out[k] = ketaDigits_[k] >= 0 ? std::to_string(ketaDigits_[k]) : "";
    return out;
}

void KyoukaBadgePop::_delete() {
    // The cells drop their listeners and the scroll is removed while the panel still holds its
    // parts; the base clean-up runs last.
    for (auto& c : listSlects) {
        if (c) c->_delete();
        c.reset();
    }
    if (listScroll) listScroll->_remove();
    listScroll.reset();
    listContainer.reset();
    listMask.reset();
    pop_button_up.reset();
    pop_button_down.reset();
    pop_background.reset();
    BasePop::_delete();
}

}  // namespace mofu
