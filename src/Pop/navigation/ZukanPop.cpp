/*
 * Runs the picture book, which shows a page of cells beside a detail panel for either chickens or
 * humans. zukanStat says which book is open, and the cells, the count and the animation all follow
 * it. A tap leads from the cell's slot to its element number and on to the detail setter, which
 * loads the pictures that play_loop then cycles. Construction fills the first page, but taps are
 * registered from startPop, when a weak pointer to the popup can be had.
 */
#include "Pop/navigation/ZukanPop.h"

#include <algorithm>

#include "Pop/PopParts.h"
#include "Pop/navigation/ZukanParts.h"
#include "common/Tutility.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/NumberText.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

constexpr const char* kMofuDetail = "zukan_book_mofu/zukan_book_detail_mofu/";
constexpr const char* kHumanDetail = "zukan_book_human/zukan_book_detail_human/";


int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

}  // namespace

// Keeps the frame count between 1 and ENEMY_ATTACK_MAX, so a table value of 0 still loads one
// picture.
int ZukanPop::attackFrames(int tableValue) { return std::clamp(tableValue, 1, Pro::ENEMY_ATTACK_MAX); }

ZukanPop::ZukanPop(GameContextPtr context)
    : PanelPop(std::move(context), "ZukanPop", {{"closeBtn", BTN_FLG_CLOSE, ""},
                            {std::string(kMofuDetail) + "share_button_niwatori", BTN_FLG_SHARE_NIWATORI, "SE_button_ok"},
                            {std::string(kHumanDetail) + "share_button_ningen", BTN_FLG_SHARE_NINGEN, "SE_button_ok"}},
               POS_X, POS_Y) {
    migi = part("migi");
    hidari = part("hidari");
    closeBtn = part("closeBtn");
    zukan_footer = part("zukan_footer");
    zukan_book_mofu = part("zukan_book_mofu");
    zukan_book_human = part("zukan_book_human");
    zukan_page = partAs<ZukanPageMC>("zukan_page");

    // 2.
    if (zukan_book_human) zukan_book_human->setVisible(false);
    zukanStat = 1;
    setNiwatoriBookData(1);
    // 3.
    for (int i = 1; i <= CELLS; ++i)
        elementContainerVec[i] = adoptPiece<ZukanContainerMC>(*this, "zukan_element_container/element" + std::to_string(i), contextPtr());
    if (auto& first = elementContainerVec[1]; first && first->zukan_frame) first->zukan_frame->setVisible(true);
    // 4-5.
    pageNo = 1;
    pageMax = NIWATORI_PAGES;
    setArrows();
    if (ctx().pro) {
        Pro& p = *ctx().pro;
        // Index 0 of the status vector is unused, hence the minus one; max keeps an empty vector
        // at 0 instead of -1. Statuses 0, 2, 1, 2 give 3 kinds with 2 owned, shown as 2/3.
        complete_niwatori_max = std::max(0, static_cast<int>(p.getNiwatoriStats.size()) - 1);
        complete_niwatori_get = 0;
        for (int i = 1; i <= complete_niwatori_max; ++i) complete_niwatori_get += at(p.getNiwatoriStats, i) == 2;
        complete_human_max = Pro::ENEMY_DATA_ROW;
        complete_human_get = 0;
        for (int i = 1; i <= complete_human_max; ++i) complete_human_get += at(p.knockDownEnemyNum, i) > 0;
    }
    writeCount();
    // 6.
    setPage(pageNo, pageMax);
}

// Slots run from 1 to CELLS, and anything outside gives null.
std::shared_ptr<ZukanContainerMC> ZukanPop::element(int slot) const {
    return slot >= 1 && slot <= CELLS ? elementContainerVec[slot] : nullptr;
}

void ZukanPop::writeCount() {
    auto t = partAs<rt::TextField>("complete_text");
    if (!t) return;
    if (zukanStat == ZukanContainerMC::BOOK_NIWATORI)
        t->setText(std::to_string(complete_niwatori_get) + "/" + std::to_string(complete_niwatori_max) + "種類");
    else
        t->setText(std::to_string(complete_human_get) + "/" + std::to_string(complete_human_max) + "種類");
}

void ZukanPop::registerControls() {
    // The flag keeps a second start from adding the arrow and attack listeners again. It is set
    // before the manager is checked, so a start without a manager is not retried.
    if (controlsRegistered_) return;
    controlsRegistered_ = true;
    if (!ctx().buttons) return;
    std::weak_ptr<ZukanPop> weak = self<ZukanPop>();
    // Turns a member function into a listener that holds the popup weakly and ignores taps once it
    // is closing.
    auto on = [weak](void (ZukanPop::*handler)()) {
        return [weak, handler](rt::MouseEvent&) {
            if (auto p = weak.lock(); p && !p->closing()) ((*p).*handler)();
        };
    };
    // The page arrows do not shrink.
    for (const auto& [button, handler] : {std::pair{hidari, &ZukanPop::onHidariBtn}, std::pair{migi, &ZukanPop::onMigiBtn}}) {
        if (!button) continue;
        ctx().buttons->addEventListenerDownUp(button, on(handler), 1);
        ctx().buttons->changeSoundEfect(button, "SE_button_ok");
    }
    if (auto attack = part(std::string(kHumanDetail) + "attack_button_ningen")) {
        ctx().buttons->addEventListenerDownUp(attack, on(&ZukanPop::onAttackNingenBtn), BUTTON_SCALE);
        ctx().buttons->changeSoundEfect(attack, "SE_button_ok");
    }
    setPage(pageNo, pageMax);  // registers the cells' taps now that the book is held
}

void ZukanPop::startPop() {
    BasePop::startPop();
    registerControls();
    const double bottom = Device::display().adjustBottom();
    // The shift is added to the present y, which assumes one start per popup.
    for (const auto& o : {hidari, closeBtn, migi, zukan_footer})
        if (o) o->setY(o->y() + bottom);
}

void ZukanPop::setArrows() {
    // On the first of several pages the right arrow shows alone, in the middle both do, and on the
    // last page the left one shows alone.
    const bool last = pageNo >= pageMax, first = pageNo <= 1;
    if (migi) migi->setVisible(!last);
    if (hidari) hidari->setVisible(last || !first);
}

void ZukanPop::showFrameOf(int elementNo) {
    // Matching is by element number, not slot, so the frame disappears when the selected entry's
    // page is left and returns with it.
    for (int i = 1; i <= CELLS; ++i)
        if (auto& c = elementContainerVec[i]; c && c->zukan_frame) c->zukan_frame->setVisible(c->elementNo == elementNo);
}

void ZukanPop::setPage(int page, int max) {
    pageNo = page;
    pageMax = max;
    setArrows();
    std::weak_ptr<ZukanPop> weak = self<ZukanPop>();
    for (int i = 1; i <= CELLS; ++i) {
        auto& c = elementContainerVec[i];
        if (!c) continue;
        // Numbers run on across pages: if CELLS were 10, slot 4 of page 3 would be 3 * 10 - 10 + 4
        // = 24.
        c->setElement(pageNo * CELLS - CELLS + i, zukanStat);
        auto tap = c->tap_button;
        if (!tap || !ctx().clicks || !weak.lock()) continue;
        // Children take no mouse events, so a tap lands on the button itself.
        if (auto holder = tap->asContainer()) holder->setMouseChildren(false);
        // A second registration of the same area changes nothing: each cell answers a tap once.
        ctx().clicks->addEventListener(tap, [weak, i](rt::MouseEvent&) {
            // The listener captures the slot, which stays fixed, and not the element number, which
            // changes with the page.
            if (auto p = weak.lock(); p && !p->closing()) p->onZukanContainer(i);
        });
        ctx().clicks->setKey(tap, i);
    }
    if (zukan_page) zukan_page->setPage(pageNo, pageMax);
}

void ZukanPop::onHidariBtn() {
    if (pageNo <= 1) return;
    setPage(pageNo - 1, pageMax);
    // Turning a page leaves the selection and the detail panel alone; the frame is just placed
    // anew.
    showFrameOf(selectElementNo);
}

void ZukanPop::onMigiBtn() {
    if (pageNo >= pageMax) return;
    setPage(pageNo + 1, pageMax);
    showFrameOf(selectElementNo);
}

void ZukanPop::onZukanContainer(int slot) {
    auto c = element(slot);
    if (!c) return;
    // The number is read from the cell at the time of the tap, so it belongs to the page now
    // shown.
    selectElementNo = c->elementNo;
    showFrameOf(selectElementNo);
    if (zukanStat == ZukanContainerMC::BOOK_NIWATORI) setNiwatoriBookData(selectElementNo);
    else setHumanBookData(selectElementNo);
}

void ZukanPop::showPose(const std::shared_ptr<rt::DisplayObject>& holder, std::shared_ptr<rt::BitmapData> picture) {
    popparts::putCentred(holder, std::move(picture));
}

void ZukanPop::setNiwatoriBookData(int no) {
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Tables& t = *ctx().pro->dataTables;
    const std::string d = kMofuDetail;
    if (auto f = partAs<rt::TextField>(d + "niwatori_name_text")) f->setText(t.getNiwatoriDataName(no));
    if (auto f = partAs<rt::TextField>(d + "attack_text")) {
        f->setHtmlText(popparts::bigNumberHtml(t.getNiwatoriDataAttack(no)));
    }
    if (auto f = partAs<rt::TextField>(d + "speed_text")) f->setText(numberToString(t.getNiwatoriDataSpeed(no)) + "秒");
    if (auto f = partAs<rt::TextField>(d + "zukan_book_frame_detail/setumei_text")) f->setText(t.getNiwatoriDataSetumei(no));
    // The old poses are dropped first, and the animation restarts at pose 1 with a fresh count.
    niwatoriMoveBitmapData.clear();
    if (ctx().bitmaps)
        for (int k = 1; k <= Pro::NIWATORI_MOVE; ++k) niwatoriMoveBitmapData.push_back(ctx().bitmaps->getNiwatoriElement(no, k));
    animeCount = 0;
    SetAnimme(1);
}

void ZukanPop::SetAnimme(int koma) {
    if (niwatoriMoveBitmapData.empty()) return;
    // Poses count from 1 while the vector counts from 0, so the number is clamped to the loaded
    // pictures before one is subtracted.
    animeKomaNo = std::clamp(koma, 1, static_cast<int>(niwatoriMoveBitmapData.size()));
    showPose(part(std::string(kMofuDetail) + "niwatoriAnime"), niwatoriMoveBitmapData[animeKomaNo - 1]);
}

void ZukanPop::setHumanBookData(int no) {
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Tables& t = *ctx().pro->dataTables;
    const std::string d = kHumanDetail;
    if (auto f = partAs<rt::TextField>(d + "human_name_text")) f->setText(t.getEnemyDataName(no));
    const int town = t.getEnemyDataFieldKey(no);
    // A field key above MAP_MAX belongs to no single town and gets a fixed text instead of a table
    // lookup.
    if (auto f = partAs<rt::TextField>(d + "area_name_text"))
        f->setText(town > Pro::MAP_MAX ? std::string("全て") : t.getMapDataName(town));
    if (auto f = partAs<rt::TextField>(d + "zukan_book_frame_human_detail/setumei_human_text")) f->setText(t.getEnemyDataSetumei(no));
    if (auto holder = part(d + "enemyAnime")) holder->setScale(t.getEnemyDataBoss(no) == 2 ? 0.7 : 1);
    attackKoma = attackFrames(t.getEnemyDataAttackKoma(no));
    enemyBitmapMoveData.clear();
    enemyBitmapAttackData.clear();
    if (ctx().bitmaps) {
        auto& b = *ctx().bitmaps;
        // Walking poses: walk 1, attack 1, walk 2, attack 1.
        enemyBitmapMoveData = {b.getEnemyElement(no, 1), b.getEnemyAttackElement(no, 1), b.getEnemyElement(no, 2),
                               b.getEnemyAttackElement(no, 1)};
        for (int k = 1; k <= attackKoma; ++k) enemyBitmapAttackData.push_back(b.getEnemyAttackElement(no, k));
    }
    // Cancels an attack still running for the previous human, so the new one starts with its walk.
    attackFlg = false;
    animeNingenCount = 0;
    SetEnemyAnimme(1);
}

void ZukanPop::SetEnemyAnimme(int koma) {
    if (enemyBitmapMoveData.empty()) return;
    animeNingenKomaNo = std::clamp(koma, 1, static_cast<int>(enemyBitmapMoveData.size()));
    showPose(part(std::string(kHumanDetail) + "enemyAnime"), enemyBitmapMoveData[animeNingenKomaNo - 1]);
}

void ZukanPop::SetAttackAnimme(int koma) {
    if (enemyBitmapAttackData.empty()) return;
    // Below two frames the first picture stands.
    const int k = attackKoma < 2 ? 1 : std::clamp(koma, 1, static_cast<int>(enemyBitmapAttackData.size()));
    showPose(part(std::string(kHumanDetail) + "enemyAnime"), enemyBitmapAttackData[k - 1]);
}

// Only arms the attack; play_loop shows the pictures. Starting at 1 means the first step already
// moves on to picture 2.
void ZukanPop::onAttackNingenBtn() {
    attackFlg = true;
    animeNingenAttackKomaNo = 1;
}

void ZukanPop::play_loop() {
    if (stat == 0) return;
    const double fps = ctx().fps;
    if (attackFlg) {
        // One picture per call: with 3 frames, picture 2 shows, then 3, and the attack ends. With
        // 1 frame the number wraps back to 1 and the attack ends after that call.
        if (++animeNingenAttackKomaNo > attackKoma) animeNingenAttackKomaNo = 1;
        SetAttackAnimme(animeNingenAttackKomaNo);
        if (animeNingenAttackKomaNo >= attackKoma) attackFlg = false;
        // The walk counter stands still during an attack, and walking goes on from the pose it had
        // reached.
        return;
    }
    if (zukanStat == ZukanContainerMC::BOOK_NIWATORI) {
        // The count has to exceed the limit: at 30 fps a chicken changes pose on each 10th call
        // and a human on each 4th.
        if (++animeCount > fps * 0.3) {
            // The remainder wraps the last pose back to 1, as poses count from 1.
            SetAnimme(animeKomaNo % Pro::NIWATORI_MOVE + 1);
            animeCount = 0;
        }
    } else if (++animeNingenCount > fps * 0.1) {
        SetEnemyAnimme(animeNingenKomaNo % Pro::ENEMY_MOVE + 1);
        animeNingenCount = 0;
    }
}

void ZukanPop::onHumanBtn() {
    if (zukan_book_mofu) zukan_book_mofu->setVisible(false);
    if (auto human = std::dynamic_pointer_cast<rt::MovieClip>(zukan_book_human)) {
        human->setVisible(true);
        human->gotoAndPlay(2);
    }
    // The book has to be switched before setPage and writeCount, since both read zukanStat. Page,
    // selection and details then go back to entry 1.
    zukanStat = ZukanContainerMC::BOOK_HUMAN;
    setPage(1, HUMAN_PAGES);
    selectElementNo = 1;
    showFrameOf(1);
    setHumanBookData(1);
    writeCount();
}

void ZukanPop::onMofuBtn() {
    if (zukan_book_human) zukan_book_human->setVisible(false);
    if (auto mofu = std::dynamic_pointer_cast<rt::MovieClip>(zukan_book_mofu)) {
        mofu->setVisible(true);
        mofu->gotoAndPlay(2);
    }
    // Same order as for the human book: the switch comes first, so that the cells load chickens.
    zukanStat = ZukanContainerMC::BOOK_NIWATORI;
    setPage(1, NIWATORI_PAGES);
    selectElementNo = 1;
    showFrameOf(1);
    setNiwatoriBookData(1);
    writeCount();
}

void ZukanPop::_delete() {
    niwatoriMoveBitmapData.clear();
    enemyBitmapMoveData.clear();
    enemyBitmapAttackData.clear();
    // With the cells gone, element returns null and setPage skips their slots, so a late call
    // finds nothing to act on.
    for (auto& c : elementContainerVec) c.reset();
    zukan_page.reset();
    BasePop::_delete();
}

}  // namespace mofu
