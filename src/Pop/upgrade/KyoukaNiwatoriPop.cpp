/*
 * Builds and runs the chicken upgrade panel. create makes the panel and its rows, startPop fills
 * the rows and sets the fold state, and play_loop then moves the list, redraws the total and polls
 * each row's buttonFlg. A flag that needs a confirmation goes to the host, which is held weakly
 * and may be gone. The tutorial stage steers much of this: up to stage 4 the list does not scroll,
 * the fold buttons stay hidden and lesson fingers can show. _delete takes down the rows, the
 * scroller and the listeners before the base class finishes.
 */
#include "Pop/upgrade/KyoukaNiwatoriPop.h"

#include <algorithm>

#include "Pop/PopParts.h"
#include "Pop/upgrade/NiwatoriKyoukaListMC.h"
#include "common/Tutility.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MyScroll.h"
#include "state/Pro.h"

namespace mofu {
namespace {

using popparts::setTappable;
using popparts::show;

constexpr double kPressedScale = 0.9;

void showLesson(const PopHost::LessonPointer& lesson, bool visible) {
    show(lesson.finger, visible);
    show(lesson.backdrop, visible);
}

// An index outside the table reads as 0, which the callers treat as a kind not owned or a level
// not reached.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

}  // namespace

KyoukaNiwatoriPop::KyoukaNiwatoriPop(GameContextPtr context, std::weak_ptr<PopHost> host)
    : PanelPop(std::move(context), SYMBOL, {{"main_button_zukan", BTN_FLG_ZUKAN, "SE_button_ok"}}, PANEL_X, UNFOLDED_Y),
      host_(std::move(host)) {
    listContainer = partAs<rt::Sprite>("listContainer");
    listMask = part("listMask");
    pop_background = part("pop_background");
    pop_button_up = part("pop_button_up");
    pop_button_down = part("pop_button_down");
    main_button_zukan = part("main_button_zukan");
    arrowLeft_ = partAs<rt::MovieClip>("kyouka_niwatori_benchmark/emoji_yajirushi_hidari");
    arrowRight_ = partAs<rt::MovieClip>("kyouka_niwatori_benchmark/emoji_yajirushi_migi");
}

KyoukaNiwatoriPop::~KyoukaNiwatoriPop() = default;

// build needs self(), which works only once a shared_ptr owns the panel, so it cannot run in the
// constructor.
std::shared_ptr<KyoukaNiwatoriPop> KyoukaNiwatoriPop::create(GameContextPtr context, std::weak_ptr<PopHost> host) {
    auto panel = std::make_shared<KyoukaNiwatoriPop>(std::move(context), std::move(host));
    panel->build();
    return panel;
}

// Without a game state the stage is 0, so the panel behaves as in the tutorial.
int KyoukaNiwatoriPop::stage() const {
    Pro* p = ctx().pro.get();
    return p ? p->tutoStat : 0;
}

void KyoukaNiwatoriPop::build() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    // 1. Chicken 1 is owned from the start and eggs come in number order: rows 1 to N.
    int n = 0;
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i)
        if (at(p->getNiwatoriStats, i) > 0) n = i;
    // listMax is one past the last row. With kinds 1 to 3, n is 3, listMax is 4 and listSlects has
    // 5 entries, of which 0 and 4 stay null; loops over rows run from 1 while i < listMax.
    listMax = n + 1;
    listSlects.assign(static_cast<std::size_t>(n + 2), nullptr);

    // 2. The panel's own pointers stay hidden; the scene's show over the panel.
    for (const char* name : {"tut_yubi", "tut_bg", "tut_yubi_2", "tut_bg_2"}) {
        auto o = part(name);
        show(o, false);
        setTappable(o, false);
    }
    for (const auto& arrow : {arrowLeft_, arrowRight_})
        if (arrow) arrow->gotoAndPlay(9);
    for (std::size_t s = 0; s < SLOT_NAMES.size(); ++s) {
        auto slot = partAs<rt::DisplayObjectContainer>(std::string("kyouka_niwatori_benchmark/damageNumber/") + SLOT_NAMES[s]);
        if (!slot) continue;
        // Whatever the symbol holds in the slot is removed, so the new bitmap is its sole child
        // and setNumbers just swaps the picture.
        slot->removeChildren();
        slots_[s] = std::make_shared<rt::Bitmap>(nullptr, true);
        slot->addChild(slots_[s]);
    }
    show(pop_background, true);

    // 3. Fold, unfold and the picture book (registered at the first start with the other buttons).
    if (ctx().buttons) {
        std::weak_ptr<KyoukaNiwatoriPop> weak = self<KyoukaNiwatoriPop>();
        // Wraps a method as a listener through a weak pointer, so the button manager does not keep
        // the panel alive.
        auto call = [weak](void (KyoukaNiwatoriPop::*f)()) {
            return [weak, f](rt::MouseEvent&) {
                if (auto panel = weak.lock()) ((*panel).*f)();
            };
        };
        ctx().buttons->addEventListenerDownUp(pop_button_up, call(&KyoukaNiwatoriPop::onUpButton), kPressedScale);
        ctx().buttons->addEventListenerDownUp(pop_button_down, call(&KyoukaNiwatoriPop::onDownButton), kPressedScale);
        ctx().buttons->changeSoundEfect(pop_button_up, "SE_button_ok");
        ctx().buttons->changeSoundEfect(pop_button_down, "SE_button_ok");
    }
    show(pop_button_up, false);
    show(pop_button_down, false);

    // 4. The newest kind on top, chicken 1 at the bottom.
    auto panel = self<KyoukaNiwatoriPop>();
    for (int i = 1; i <= n; ++i) {
        auto r = NiwatoriKyoukaListMC::create(contextPtr(), panel, i);
        listSlects[static_cast<std::size_t>(i)] = r;
        if (listContainer) listContainer->addChild(r);
        // With n of 3, row 3 stands at y 50, row 2 at 185 and row 1 at 320.
        r->setPosition(posBaseX, posBaseY + (n - i) * posIntervalY);
    }
    // 6.
    average = p->getAllAttack();
}

std::shared_ptr<NiwatoriKyoukaListMC> KyoukaNiwatoriPop::row(int no) const {
    // After _delete the list is empty, so each number gives null here; callers must check the
    // result.
    if (no < 1 || no >= static_cast<int>(listSlects.size())) return nullptr;
    return listSlects[static_cast<std::size_t>(no)];
}

void KyoukaNiwatoriPop::startPop() {
    BasePop::startPop();
    // 5. The list scrolls once the tutorial is over; the scroller is made on the stage.
    if (stage() > 4 && !listScroll_ && listContainer) {
        // Made once; a later start finds the scroller in place and just sets the mask again.
        listScroll_ = MyScroll::make<MyScroll>(listContainer);
        listContainer->setMask(listMask);
        listScroll_->checkMySize();
        listScroll_->_start();
        listScroll_->play_loop();
    } else if (listContainer) {
        listContainer->setMask(listMask);
    }
    for (int i = 1; i < listMax; ++i)
        if (auto r = row(i)) r->setData(i);
    if (auto host = host_.lock()) {
        showLesson(host->lessonPointer(PopHost::Lesson::LevelUp), stage() == 3);
        showLesson(host->lessonPointer(PopHost::Lesson::Hatch), stage() == 4);
    }
    Pro* p = ctx().pro.get();
    // Restores the remembered fold state without writing it back. During the lessons the fold
    // buttons are then hidden whatever the state.
    place(p && p->kyoukaFullFlg == 1, false);
    if (stage() <= 4) {
        show(pop_button_up, false);
        show(pop_button_down, false);
    }
    show(main_button_zukan, stage() > 4);
    // This comes after place, because the fingers are aimed at where the buttons stand once the
    // panel has moved.
    pointLessonFingers();
}

// The scene's lesson fingers point at the button of their lesson: chicken 1's level-up, the first egg's hatch.
void KyoukaNiwatoriPop::pointLessonFingers() {
    auto host = host_.lock();
    Pro* p = ctx().pro.get();
    if (!host || !p) return;
    auto pointAt = [](const std::shared_ptr<rt::DisplayObject>& finger, const std::shared_ptr<rt::DisplayObject>& target) {
        auto parent = finger ? finger->parent() : nullptr;
        if (!parent || !target) return;
        const rt::Rectangle b = target->getBounds(nullptr);
        // The finger lives in the scene and not in the panel, so the point is converted into its
        // parent's space. It lies at the middle of the button, 10 above the lower edge: a button
        // from x 100 to 200 with its bottom at 500 gives 150, 490 before the conversion.
        const rt::Point at = parent->globalToLocal({b.center().x, b.bottom() - 10});
        finger->setPosition(at.x, at.y);
    };
    if (auto first = row(1)) pointAt(host->lessonPointer(PopHost::Lesson::LevelUp).finger, first->mofuKyouka_button);
    for (int i = 1; i < listMax; ++i)
        if (at(p->getNiwatoriStats, i) == 1) {
            // The lowest kind whose state is 1 gets the finger, and the search ends there.
            pointAt(host->lessonPointer(PopHost::Lesson::Hatch).finger, row(i)->mofuKyouka_button_umidasu);
            break;
        }
}

// Moves the panel and resizes the list window together: folding lowers it by 372 and shrinks the
// mask to about half its height. writeFlag is true for a press of the fold buttons and false when
// startPop restores the state.
void KyoukaNiwatoriPop::place(bool unfolded, bool writeFlag) {
    setPosition(PANEL_X, (unfolded ? UNFOLDED_Y : FOLDED_Y) + Device::display().adjustBottom());
    const double scale = unfolded ? UNFOLDED_MASK_SCALE : FOLDED_MASK_SCALE;
    // The backing follows the window of the list, so the folded panel leaves the footer free.
    for (const auto& o : {listMask, pop_background})
        if (o) o->setScaleY(scale);
    if (unfolded && listContainer) listContainer->setMask(listMask);
    if (stage() > 4) {
        show(pop_button_up, !unfolded);
        show(pop_button_down, unfolded);
        if (listScroll_) {
            // The mask has just been rescaled, so the scroller measures again before it goes on.
            listScroll_->checkMySize();
            listScroll_->_start();
            listScroll_->play_loop();
        }
    }
    // Saved with the next save; no dirty mark of its own.
    if (Pro* p = ctx().pro.get(); writeFlag && p) p->kyoukaFullFlg = unfolded ? 1 : 0;
}

void KyoukaNiwatoriPop::onUpButton() { place(true, true); }
void KyoukaNiwatoriPop::onDownButton() { place(false, true); }

// While the tutorial lasts the list counts as standing still, so row flags are acted on.
bool KyoukaNiwatoriPop::listMoving() const { return stage() > 4 && listScroll_ && listScroll_->isMoving(); }

void KyoukaNiwatoriPop::play_loop() {
    if (stat == 0) return;
    if (listScroll_ && stage() > 4) listScroll_->play_loop();
    // The total is redrawn on each call, so a change of average needs no redraw of its own.
    const auto t = Tutility::convertMoneyStyle(average);
    setNumbers(t[0], t[1], t[2]);
    auto host = host_.lock();
    // stat is tested again for each row, because an action on one row may reach the host and end
    // the panel.
    for (int i = 1; i < listMax && stat > 0; ++i) {
        auto r = row(i);
        if (!r) continue;
        r->play_loop();
        r->buttonCheck(i);
        // Rows are acted on only while the list rests and no button of the panel itself is
        // pending. Otherwise the row's long-tap check is dropped, so a scroll does not count as
        // holding a button.
        if (host && !listMoving() && buttonFlg == 0) actOnRow(*host, i, *r);
        else r->isLongTapCheck = false;
    }
}

// Handles one row's pending flag. The flags that open a confirmation are cleared before the host
// is called, or the next play_loop would open it again.
void KyoukaNiwatoriPop::actOnRow(PopHost& host, int no, NiwatoriKyoukaListMC& r) {
    Pro* p = ctx().pro.get();
    if (!p) return;
    switch (r.buttonFlg) {
        case NiwatoriKyoukaListMC::BUTTON_FLG_UMIDASU:
            playSE("SE_button_ok");
            r.buttonFlg = 0;
            p->getNiwatoriNo = no;
            host.openKyoukaKaihatsuKakuninPop(no);
            showLesson(host.lessonPointer(PopHost::Lesson::Hatch), false);
            return;
        case NiwatoriKyoukaListMC::BUTTON_FLG_UMIDASU_REWARD:
            playSE("SE_button_ok");
            r.buttonFlg = 0;
            p->getNiwatoriNo = no;
            host.openKyoukaRewardKaihatsuKakuninPop(no);
            return;
        case NiwatoriKyoukaListMC::BUTTON_FLG_RANK: {
            playSE("SE_button_ok");
            r.buttonFlg = 0;
            p->getNiwatoriNo = no;
            // The host may call back long after this, when the panel is gone, so the callback
            // holds it weakly.
            std::weak_ptr<KyoukaNiwatoriPop> weak = self<KyoukaNiwatoriPop>();
            host.openRankupKakuninPop(no, [weak, no] {
                if (auto panel = weak.lock()) panel->refreshRow(no);
            });
            return;
        }
        case NiwatoriKyoukaListMC::BUTTON_FLG_KYOUKA: {
            // The level-up lesson ends a second after chicken 1 reached level 5; a quick finger that
            // bought a level past 5 in that second must not leave the lesson waiting for ever.
            if (p->tutoStat != 3 || at(p->getNiwatoriLevels, 1) < 5) return;
            // Counts calls and returns with the flag still set, so the next play_loop comes back
            // here. At 30 fps, calls 1 to 30 wait and call 31 ends the lesson.
            if (++delayCount <= ctx().fps) return;
            showLesson(host.lessonPointer(PopHost::Lesson::LevelUp), false);
            delayCount = 0;
            r.buttonFlg = 0;
            host.endLevelUpLesson();
            return;
        }
        default: return;
    }
}

void KyoukaNiwatoriPop::refreshRow(int no) {
    // A confirmation may report back when the panel is no longer running; there is nothing to
    // redraw then.
    if (stat == 0) return;
    if (auto r = row(no)) r->setData(no);
}

void KyoukaNiwatoriPop::levelBought() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    const double total = p->getAllAttack();
    // An equal or lower total leaves both the shown number and the arrows alone.
    if (total <= average) return;
    average = total;
    for (const auto& arrow : {arrowLeft_, arrowRight_})
        if (arrow) arrow->gotoAndPlay(2);
}

void KyoukaNiwatoriPop::setNumbers(const std::string& integer, const std::string& fraction, const std::string& unit) {
    BitmapDataMaster* bmp = ctx().bitmaps.get();
    Pro* p = ctx().pro.get();
    if (!bmp || !p) return;
    // The picture and its name change together, so slotPicture reports what the slot shows. A slot
    // without a bitmap is skipped.
    auto put = [this](int slot, std::shared_ptr<rt::BitmapData> picture, std::string name) {
        if (auto& b = slots_[static_cast<std::size_t>(slot)]) {
            b->setBitmapData(std::move(picture));
            slotNames_[static_cast<std::size_t>(slot)] = std::move(name);
        }
    };
    auto digit = [&](int slot, char c) {
        // Anything but a digit empties the slot; the loops below pass a space for places the text
        // does not reach.
        if (c < '0' || c > '9') return put(slot, nullptr, "");
        put(slot, bmp->getWhiteNumBmp(c - '0'), std::string(BitmapDataMaster::WHITE_NUM_TAG) + c);
    };
    // Integer digits right-aligned in the three slots.
    for (int k = 0; k < 3; ++k) {
        // For "42" the indexes are -1, 0 and 1, so the first slot is empty and the others show 4
        // and 2.
        const int from = static_cast<int>(integer.size()) - 3 + k;
        digit(k, from >= 0 ? integer[static_cast<std::size_t>(from)] : ' ');
    }
    put(3, bmp->getWhiteDotBmp(), std::string(BitmapDataMaster::WHITE_DOT_TAG) + "dot");
    for (int k = 0; k < 2; ++k) {
        // Slots 4 and 5 take the last two characters: "07" shows 0 and then 7.
        const int from = static_cast<int>(fraction.size()) - 2 + k;
        digit(4 + k, from >= 0 ? fraction[static_cast<std::size_t>(from)] : ' ');
    }
    // Unit letters left-aligned.
    for (int k = 0; k < 2; ++k) {
        if (k >= static_cast<int>(unit.size())) {
            // Clears a letter left from a longer unit: after "ab", the unit "c" fills slot 6 and
            // empties slot 7.
            put(6 + k, nullptr, "");
            continue;
        }
        const int glyph = p->getAlphabetIndex(std::string(1, unit[static_cast<std::size_t>(k)]));
        put(6 + k, bmp->getRedTextBmp(glyph), std::string(BitmapDataMaster::RED_TEXT_TAG) + std::to_string(glyph));
    }
    // Glyphs stand centred in their slots.
    for (auto& b : slots_)
        if (b && b->bitmapData()) b->setPosition(-b->bitmapData()->width() / 2.0, -b->bitmapData()->height() / 2.0);
}

std::string KyoukaNiwatoriPop::slotPicture(int slot) const {
    return slot >= 0 && slot < static_cast<int>(slotNames_.size()) ? slotNames_[static_cast<std::size_t>(slot)] : "";
}

void KyoukaNiwatoriPop::closePop() {
    if (listScroll_ && stage() > 4) listScroll_->movementReset();
    PanelPop::closePop();
}

// The rows go while the panel's members still exist. The fold buttons were registered in build and
// not through the base class's button table, so their listeners are removed here. With the rows
// cleared, row gives null afterwards.
void KyoukaNiwatoriPop::_delete() {
    for (auto& r : listSlects)
        if (r) r->_delete();
    listSlects.clear();
    if (listScroll_) listScroll_->_remove();
    listScroll_.reset();
    if (ctx().buttons) {
        ctx().buttons->removeEventListenerAll(pop_button_up);
        ctx().buttons->removeEventListenerAll(pop_button_down);
    }
    // With the bitmaps released, a later setNumbers finds empty slots and changes nothing.
    slots_ = {};
    PanelPop::_delete();
}

}  // namespace mofu
